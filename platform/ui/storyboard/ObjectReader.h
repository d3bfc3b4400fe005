#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/ui/storyboard/DocumentFields.h"
#include "platform/ui/storyboard/StoryboardDocument.h"

#include <string>
#include <vector>

// Reads a document's objects: views with their frames, masks, subviews and prototype cells, other objects,
// and graphs of objects with their connections. `context` names the document (and scene) in errors.
namespace ui::storyboard {

foundation::ErrorPtr readObject(const foundation::Object& object, const std::string& context,
                                ObjectNode& node);
/// The list `key` of objects in `fields` (none when it is missing).
foundation::ErrorPtr readObjects(const Fields& fields, const char* key, const std::string& context,
                                 std::vector<ObjectNode>& out);
/// "objects", "outlets" and "actions" of `fields`: a nib, a prototype cell.
foundation::ErrorPtr readGraph(const Fields& fields, const std::string& context, Graph& graph);

} // namespace ui::storyboard
