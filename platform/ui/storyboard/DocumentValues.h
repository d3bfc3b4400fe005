#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/controllers/StoryboardSegue.h"

#include <optional>
#include <string>

// The document's named values: autoresizing masks, control events, segue kinds.
namespace ui::storyboard {

/// A number from 0 to 63 or a list of flexible sides ("flexibleWidth"...); none otherwise.
std::optional<unsigned> autoresizingMaskFrom(const foundation::Object& value);

/// The bits of a control event name ("touchUpInside", "valueChanged"...); none for an unknown name.
std::optional<unsigned> controlEventsNamed(const std::string& name);

/// "push", "modal" or "custom"; none for another name.
std::optional<StoryboardSegueKind> segueKindNamed(const std::string& name);

} // namespace ui::storyboard
