#pragma once

#include "platform/graphics/Color.h"

#include <cstdint>
#include <string_view>

namespace styled {

/// A colour from "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the "#" optional). Never fails: text that
/// holds no hexadecimal number, or a number of characters other than 3, 4, 6 or 8, gives opaque black
/// after a console message.
graphics::Color initWithHex(std::string_view hex);

/// The four components, each 0 to 1, unchanged.
graphics::Color colorFromComponents(float red, float green, float blue, float alpha);

/// 0xRRGGBB, opaque; bits 24 and up are ignored.
graphics::Color colorFromRGBValue(std::int32_t rgbValue);

} // namespace styled
