#pragma once

#include <cstdint>

namespace graphics {

/// A colour by straight (not premultiplied) red, green, blue and alpha, each from 0 to 1.
struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;

    static Color withRGBA(float red, float green, float blue, float alpha = 1) {
        return {red, green, blue, alpha};
    }
    static Color withWhite(float white, float alpha = 1) { return {white, white, white, alpha}; }
    static Color white() { return withWhite(1); }
    static Color black() { return withWhite(0); }
    static Color clear() { return withWhite(0, 0); }
    static Color gray() { return withWhite(0.5f); }
    static Color lightGray() { return withWhite(2.0f / 3); }
    static Color darkGray() { return withWhite(1.0f / 3); }

    Color withAlphaComponent(float newAlpha) const { return {red, green, blue, newAlpha}; }
    /// Premultiplied 0xAARRGGBB, each channel clamped to 0…1 and rounded.
    std::uint32_t premultipliedARGB() const;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace graphics
