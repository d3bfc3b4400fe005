#pragma once

#include "platform/graphics/Image.h"

#include <functional>
#include <string_view>

namespace styled {

/// Degrees to radians in single precision, by pi/180 rounded to a float.
float radiansFromDegrees(float degrees);

/// Runs `closure` once on the main queue after `seconds`, never inside the call; zero or a negative delay
/// runs it on a later turn. Any thread may call it. A delay that is not a number never runs the closure.
void runAfterDelay(double seconds, std::function<void()> closure);

/// The image at the URL, read whole on the calling thread, which it blocks until the read ends: keep it
/// off the main thread. None for text that is no URL, a read that fails or bytes that are no image.
graphics::ImagePtr loadImageSynchronously(std::string_view urlText);

} // namespace styled
