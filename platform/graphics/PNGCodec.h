#pragma once

#include "platform/graphics/DecodedBitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace graphics {

/// PNG reading and writing on libpng.
class PNGCodec {
public:
    static bool hasSignature(std::span<const std::uint8_t> bytes);
    /// None for damaged, truncated or oversized images.
    static std::optional<DecodedBitmap> decode(std::span<const std::uint8_t> bytes);
    /// Straight RGBA, 8 bits a channel; empty when libpng fails.
    static std::vector<std::uint8_t> encode(const DecodedBitmap& bitmap);
};

} // namespace graphics
