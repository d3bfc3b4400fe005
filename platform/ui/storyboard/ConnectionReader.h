#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/ui/storyboard/DocumentFields.h"
#include "platform/ui/storyboard/StoryboardDocument.h"

#include <string>
#include <vector>

// Reads a document's connections: outlets and actions. `context` names the document (and scene) in errors.
namespace ui::storyboard {

/// The "outlets" and "actions" lists of `fields` (none when they are missing); an action's event is
/// "touchUpInside" unless it names another.
foundation::ErrorPtr readConnections(const Fields& fields, const std::string& context,
                                     std::vector<Outlet>& outlets, std::vector<Action>& actions);

} // namespace ui::storyboard
