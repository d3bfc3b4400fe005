#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace graphics {

/// Pixels as the codecs hand them over: premultiplied 0xAARRGGBB words, rows top to bottom.
struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    /// Whether a width × height bitmap is within the decoders' limits.
    static bool isAcceptableSize(std::int64_t width, std::int64_t height);

    static std::uint32_t premultiply(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha) {
        const auto scaled = [alpha](std::uint8_t channel) {
            return (static_cast<std::uint32_t>(channel) * alpha + 127) / 255;
        };
        return static_cast<std::uint32_t>(alpha) << 24 | scaled(red) << 16 | scaled(green) << 8 |
               scaled(blue);
    }

    /// Straight red, green, blue, alpha of a premultiplied word.
    static std::array<std::uint8_t, 4> unpremultiply(std::uint32_t pixel) {
        const std::uint32_t alpha = pixel >> 24;
        const auto straight = [alpha](std::uint32_t channel) -> std::uint8_t {
            if (alpha == 0) {
                return 0;
            }
            const std::uint32_t value = (channel * 255 + alpha / 2) / alpha;
            return static_cast<std::uint8_t>(value > 255 ? 255 : value);
        };
        return {straight(pixel >> 16 & 0xFF), straight(pixel >> 8 & 0xFF), straight(pixel & 0xFF),
                static_cast<std::uint8_t>(alpha)};
    }
};

} // namespace graphics
