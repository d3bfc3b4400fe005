/*
 * Packs a float colour into one premultiplied word, so half-transparent pure red (alpha 0.5)
 * becomes 0x80800000.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {
std::uint32_t channelByte(float value) {
    // NaN is tested first because std::clamp would pass it through to the rounding.
    const float clamped = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround(clamped * 255));
}
} // namespace

std::uint32_t Color::premultipliedARGB() const {
    const float a = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0f, 1.0f);
    return channelByte(a) << 24 | channelByte(red * a) << 16 | channelByte(green * a) << 8 |
           channelByte(blue * a);
}

} // namespace graphics
