/*
 * Free-standing helpers for screens: angle conversion, delayed work on the main queue, a blocking
 * image load and a blur background. The image load turns its text into a URL, then reads it
 * through a file reader or a network reader, both of which report failure as an empty optional,
 * and decodes the bytes last.
 */
#include "styled/UIHelpers.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLSession.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace styled {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr double kNanosecondsPerSecond = 1'000'000'000.0;

// The delay travels as whole nanoseconds; products beyond the signed 64-bit range are held at its ends,
// which the queue treats as "as soon as possible" and "not in this process's lifetime".
std::int64_t wholeNanoseconds(double seconds) {
    double nanoseconds = seconds * kNanosecondsPerSecond;
    // The literal rounds to 2^63 - 1024, the largest double below 2^63. Converting a double
    // outside the 64-bit range is undefined, so such values must be caught before the cast.
    constexpr double kLargest = 9.223372036854775e18;
    if (nanoseconds >= kLargest)
        return std::numeric_limits<std::int64_t>::max();
    if (nanoseconds <= -kLargest)
        return std::numeric_limits<std::int64_t>::min();
    // Drops any fraction of a nanosecond: 1.5 seconds give 1500000000.
    return static_cast<std::int64_t>(nanoseconds);
}

std::optional<foundation::Data> contentsOfFile(const std::string& path) {
    // Devices and pipes may never end.
    std::error_code error;
    // The overload with an error code returns false for a missing path instead of throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    foundation::Data data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return data;
}

// A session of its own: waiting on the shared session's queue from one of its own completions would
// never end.
std::optional<foundation::Data> contentsOfRemoteURL(const foundation::URL& url) {
    auto session = net::URLSession::sessionWithConfiguration(
        net::URLSessionConfiguration::defaultSessionConfiguration());
    // The promise is shared because the completion is a copyable function object, while a promise
    // can only be moved.
    auto arrived = std::make_shared<std::promise<std::optional<foundation::Data>>>();
    auto result = arrived->get_future();
    session
        ->dataTaskWithURL(url, [arrived](std::optional<foundation::Data> data,
                                         std::shared_ptr<const net::HTTPURLResponse>,
                                         foundation::ErrorPtr) { arrived->set_value(std::move(data)); })
        ->resume();
    // Blocks until the completion has set the value; a failed load arrives as an empty optional.
    std::optional<foundation::Data> data = result.get();
    session->finishTasksAndInvalidate();
    return data;
}

} // namespace

void unwindToViewController(ui::ViewController& /*controller*/,
                            const foundation::RuntimeObjectPtr& /*segue*/) {}

float radiansFromDegrees(float degrees) {
    // For example, 90 degrees give about 1.5708.
    return degrees * kRadiansPerDegree;
}

void runAfterDelay(double seconds, std::function<void()> closure) {
    // NaN fails both range comparisons in wholeNanoseconds and would reach the cast, so it is
    // turned away here.
    if (std::isnan(seconds))
        return;
    // Going through nanoseconds and back bounds the delay: an infinite one becomes about 9.2
    // billion seconds, a finite number for the queue.
    double delay = static_cast<double>(wholeNanoseconds(seconds)) / kNanosecondsPerSecond;
    dispatch::mainQueue()->after(delay, std::move(closure));
}

graphics::ImagePtr loadImageSynchronously(std::string_view urlText) {
    std::optional<foundation::URL> url = foundation::URL::withString(urlText);
    if (!url)
        return nullptr;
    std::optional<foundation::Data> data =
        url->isFileURL() ? contentsOfFile(url->path()) : contentsOfRemoteURL(*url);
    if (!data)
        return nullptr;
    return graphics::Image::withData(*data);
}

std::shared_ptr<ui::VisualEffectView> addBlurBackground(ui::View& view, std::int64_t style) {
    // The view's own background is drawn beneath its subviews, so an opaque one would hide from
    // the blur whatever lies behind the view.
    view.setBackgroundColor(graphics::Color::clear());
    const std::optional<ui::BlurEffectStyle> blurStyle = ui::BlurEffect::styleFromNumber(style);
    auto blur =
        ui::VisualEffectView::create(blurStyle ? ui::BlurEffect::effectWithStyle(*blurStyle) : nullptr);
    // A subview's frame is in its parent's coordinates, which is why the bounds are used: the
    // view's own frame would shift the blur by the view's position in its superview.
    blur->setFrame(view.bounds());
    view.insertSubviewAtIndex(blur, 0);
    return blur;
}

} // namespace styled
