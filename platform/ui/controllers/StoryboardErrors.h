#pragma once

#include "platform/foundation/Error.h"

#include <cstdint>
#include <string>

namespace ui {

/// Domain of the storyboard and nib loader's errors; every description names the document, the scene
/// and the offending name.
inline constexpr const char* kStoryboardErrorDomain = "ZemoStoryboardErrorDomain";

/// Codes of kStoryboardErrorDomain.
enum StoryboardErrorCode : std::int64_t {
    kStoryboardNotFound = 1,
    /// Not JSON, or not shaped as a storyboard or nib document.
    kStoryboardMalformed = 2,
    kStoryboardUnknownClass = 3,
    kStoryboardUnknownKey = 4,
    kStoryboardWrongValue = 5,
    kStoryboardUnknownOutlet = 6,
    kStoryboardUnknownAction = 7,
    kStoryboardUnknownScene = 8,
    kStoryboardUnknownObject = 9,
    kStoryboardUnknownSegue = 10,
};

namespace storyboard {
/// An error of kStoryboardErrorDomain.
foundation::ErrorPtr storyboardError(std::int64_t code, std::string description);
} // namespace storyboard

} // namespace ui
