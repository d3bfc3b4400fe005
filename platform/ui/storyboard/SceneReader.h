#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/ui/storyboard/StoryboardDocument.h"

#include <string>

// Reads a storyboard's shape: its scenes with their navigation items, views, objects, connections and
// segues. The document's name ("Main.storyboard") starts every error.
namespace ui::storyboard {

/// The scenes and the initial scene's name; what they name is checked afterwards (DocumentChecker.h).
foundation::ErrorPtr readDocument(const foundation::Object& root, Document& document);

} // namespace ui::storyboard
