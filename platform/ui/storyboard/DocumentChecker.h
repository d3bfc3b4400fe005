#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/storyboard/StoryboardDocument.h"

#include <string>

// Checks what a read document names against the class registry: classes, keys, outlets, actions, segue
// triggers and destinations.
namespace ui::storyboard {

/// The scene's controller, navigation item, objects, view, connections and segues.
foundation::ErrorPtr checkScene(const Document& document, const Scene& scene);
/// A nib's graph; its owner's class comes only when it is built, so the owner's connections wait till then.
foundation::ErrorPtr checkNibGraph(const std::string& context, const Graph& graph);

} // namespace ui::storyboard
