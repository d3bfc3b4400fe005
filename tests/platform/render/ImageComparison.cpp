/*
 * Compares two images pixel by pixel for the render tests and words the outcome for a failing
 * assertion. The tolerance decides only which pixels are counted; the largest difference is
 * tracked regardless of it, so it can be nonzero while the count is zero.
 */
#include "ImageComparison.h"

#include <algorithm>
#include <cstdlib>

namespace render_test {

int largestChannelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int left = static_cast<int>((a >> shift) & 0xFF);
        const int right = static_cast<int>((b >> shift) & 0xFF);
        largest = std::max(largest, std::abs(left - right));
    }
    return largest;
}

ImageDifference compareImages(const graphics::Image& a, const graphics::Image& b, int tolerance) {
    ImageDifference difference;
    difference.sameSize = a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight();
    // The loop below indexes both pixel arrays by a's length, so unequal sizes must leave here.
    // The counts then stay zero, and only sameSize tells this from a match.
    if (!difference.sameSize) {
        return difference;
    }
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        const int largest = largestChannelDifference(a.pixels()[i], b.pixels()[i]);
        difference.largestChannelDifference = std::max(difference.largestChannelDifference, largest);
        if (largest > tolerance) {
            ++difference.differingPixels;
        }
    }
    return difference;
}

std::string describe(const ImageDifference& difference) {
    if (!difference.sameSize) {
        return "the images differ in size";
    }
    return std::to_string(difference.differingPixels) + " pixels differ, by up to " +
           std::to_string(difference.largestChannelDifference);
}

} // namespace render_test
