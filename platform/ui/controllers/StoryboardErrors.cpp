/*
 * Builds errors with the storyboard domain filled in, so callers give just code and description.
 */
#include "platform/ui/controllers/StoryboardErrors.h"

namespace ui::storyboard {

foundation::ErrorPtr storyboardError(std::int64_t code, std::string description) {
    return foundation::Error::make(kStoryboardErrorDomain, code, std::move(description));
}

} // namespace ui::storyboard
