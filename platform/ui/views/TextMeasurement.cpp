/*
 * Measures text through one function shared by the whole program, or by a rough estimate while
 * none is installed. measureText looks the function up on each call, so setTextMeasurer takes
 * effect from the next measurement on.
 */
#include "platform/ui/views/TextMeasurement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ui {

namespace {

// Never freed, so measuring still works while other static objects are being destroyed.
TextMeasurer& installedMeasurer() {
    static auto* measurer = new TextMeasurer();
    return *measurer;
}

// Counts the bytes that don't continue a UTF-8 sequence, so a two-byte "é" counts once.
std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Without real faces: every character half an em wide, lines broken at the width.
graphics::Size estimate(const TextMeasureRequest& request) {
    if (request.text.empty()) {
        return {0, 0};
    }
    const float characterWidth = request.font.pointSize * 0.5f;
    const bool wraps = request.maxWidth > 0 && std::isfinite(request.maxWidth) && characterWidth > 0;
    // At 12 points a character is 6 wide, so a width of 100 holds 16. The minimum of one keeps the
    // division below from dividing by zero.
    const std::size_t perLine =
        wraps ? std::max<std::size_t>(1, static_cast<std::size_t>(request.maxWidth / characterWidth))
              : std::numeric_limits<std::size_t>::max();
    std::size_t lines = 0;
    std::size_t widest = 0;
    std::string_view rest = request.text;
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::size_t count = codePoints(rest.substr(0, end));
        // Rounds up: 40 characters at 16 a line give 55 / 16 = 3 lines. An empty line still counts
        // as one, and unwrapped text skips the sum, which would overflow.
        lines += count == 0 || !wraps ? 1 : (count + perLine - 1) / perLine;
        widest = std::max(widest, std::min(count, perLine));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    if (request.numberOfLines > 0) {
        lines = std::min(lines, static_cast<std::size_t>(request.numberOfLines));
    }
    const float width = std::ceil(static_cast<float>(widest) * characterWidth);
    const float height = static_cast<float>(lines) * request.font.lineHeight() +
                         static_cast<float>(lines - 1) * std::max(0.0f, request.lineSpacing);
    // Rounding up may pass the limit, so the width is capped again.
    return {wraps ? std::min(width, request.maxWidth) : width, std::ceil(height)};
}

} // namespace

void setTextMeasurer(TextMeasurer measurer) {
    installedMeasurer() = std::move(measurer);
}

graphics::Size measureText(const TextMeasureRequest& request) {
    const TextMeasurer& measurer = installedMeasurer();
    return measurer ? measurer(request) : estimate(request);
}

} // namespace ui
