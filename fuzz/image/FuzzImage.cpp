#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes: decoding gives an image or nullptr, never a crash, leak or unbounded allocation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const graphics::ImagePtr image = graphics::Image::withData(std::span<const std::uint8_t>(data, size));
    if (image) {
        const auto& pixels = image->pixels();
        if (pixels.size() != static_cast<std::size_t>(image->pixelWidth()) * image->pixelHeight()) {
            __builtin_trap();
        }
    }
    return 0;
}
