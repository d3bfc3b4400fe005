#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>
#include <string>

namespace render_test {

/// How far two images are apart, channel by channel of their premultiplied 8-bit pixels.
struct ImageDifference {
    bool sameSize = false;
    /// Pixels with some channel further apart than the tolerance.
    int differingPixels = 0;
    int largestChannelDifference = 0;
};

/// The largest difference of one channel between two premultiplied ARGB pixels.
int largestChannelDifference(std::uint32_t a, std::uint32_t b);

ImageDifference compareImages(const graphics::Image& a, const graphics::Image& b, int tolerance);

/// Google Test message for a mismatch.
std::string describe(const ImageDifference& difference);

} // namespace render_test
