/*
 * Builds colours from hex text, packed integers or ready components. For text, an optional "#" is
 * removed, a scanner reads the number, and the count of characters decides how its bits are split
 * into channels. Both failure cases print a message and return opaque black.
 */
#include "styled/ColorHelpers.h"

#include "platform/foundation/Scanner.h"
#include "platform/foundation/TextGraphemes.h"

#include <iostream>
#include <string>

namespace styled {

namespace {

// Only a lone "#" is a prefix: a "#" carrying a combining mark is a different character.
std::string_view withoutHashPrefix(std::string_view hex) {
    if (hex.empty() || hex.front() != '#')
        return hex;
    std::string_view rest = hex.substr(1);
    // A lone "#" counts as one cluster: "#FFF" has 4 and "FFF" has 3, so it is removed.
    if (foundation::graphemeClusterCount(hex) != foundation::graphemeClusterCount(rest) + 1)
        return hex;
    return rest;
}

// Dividing by 15 maps F to 1. For "F80" the shifts 8, 4 and 0 give 1, 8/15 and 0.
float nibble(std::uint32_t value, int shift) {
    return static_cast<float>((value >> shift) & 0xF) / 15.0f;
}

float byte(std::uint32_t value, int shift) {
    return static_cast<float>((value >> shift) & 0xFF) / 255.0f;
}

} // namespace

graphics::Color initWithHex(std::string_view hex) {
    std::string_view rest = withoutHashPrefix(hex);
    foundation::Scanner scanner{std::string(rest)};
    unsigned long long scanned = 0;
    if (!scanner.scanHexLongLong(&scanned)) {
        std::cout << "Scan hex error" << std::endl;
        return graphics::Color::black();
    }
    // The layout follows every character of the text, not only the figures the scanner used.
    std::size_t characters = foundation::graphemeClusterCount(rest);
    // Keeps the low 32 bits, enough for the longest accepted form of eight digits.
    auto value = static_cast<std::uint32_t>(scanned);
    switch (characters) {
    case 3:
        return graphics::Color::withRGBA(nibble(value, 8), nibble(value, 4), nibble(value, 0), 1);
    case 4:
        return graphics::Color::withRGBA(nibble(value, 12), nibble(value, 8), nibble(value, 4),
                                         nibble(value, 0));
    case 6:
        return graphics::Color::withRGBA(byte(value, 16), byte(value, 8), byte(value, 0), 1);
    case 8:
        return graphics::Color::withRGBA(byte(value, 24), byte(value, 16), byte(value, 8), byte(value, 0));
    default:
        std::cout << "Invalid RGB string, number of characters after '#' should be either 3, 4, 6 or 8"
                  << std::flush;
        return graphics::Color::black();
    }
}

graphics::Color colorFromComponents(float red, float green, float blue, float alpha) {
    return graphics::Color::withRGBA(red, green, blue, alpha);
}

graphics::Color colorFromRGBValue(std::int32_t rgbValue) {
    // Shifting the unsigned copy brings in zeros for negative input too; 0xFF8000 gives 1, 128/255
    // and 0.
    auto value = static_cast<std::uint32_t>(rgbValue);
    return graphics::Color::withRGBA(byte(value, 16), byte(value, 8), byte(value, 0), 1);
}

} // namespace styled
