#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/VisualEffectView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace styled {

/// The action every screen has so that a storyboard's unwind segue can target any of them; it does
/// nothing.
void unwindToViewController(ui::ViewController& controller, const foundation::RuntimeObjectPtr& segue);

/// Degrees to radians in single precision, by pi/180 rounded to a float.
float radiansFromDegrees(float degrees);

/// Runs `closure` once on the main queue after `seconds`, never inside the call; zero or a negative delay
/// runs it on a later turn. Any thread may call it. A delay that is not a number never runs the closure.
void runAfterDelay(double seconds, std::function<void()> closure);

/// The image at the URL, read whole on the calling thread, which it blocks until the read ends: keep it
/// off the main thread. None for text that is no URL, a read that fails or bytes that are no image.
graphics::ImagePtr loadImageSynchronously(std::string_view urlText);

/// Clears `view`'s background and puts a blur view of `style` (a blur-effect style number) behind all
/// its subviews, framed to its bounds as they are now (it does not follow later size changes). A number
/// that is no style gives a blur view without an effect.
std::shared_ptr<ui::VisualEffectView> addBlurBackground(ui::View& view, std::int64_t style);

} // namespace styled
