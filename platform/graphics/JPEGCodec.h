#pragma once

#include "platform/graphics/DecodedBitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace graphics {

/// JPEG reading on libjpeg(-turbo).
class JPEGCodec {
public:
    static bool hasSignature(std::span<const std::uint8_t> bytes);
    /// None for damaged or oversized images; a truncated image decodes with its missing part grey.
    static std::optional<DecodedBitmap> decode(std::span<const std::uint8_t> bytes);
};

} // namespace graphics
