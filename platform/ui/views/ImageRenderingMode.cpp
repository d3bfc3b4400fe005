/*
 * Recolours an image by using its pixels' alpha as a stencil for a single colour; the image's own
 * colours are ignored.
 */
#include "platform/ui/views/ImageRenderingMode.h"

#include <vector>

namespace ui {

graphics::ImagePtr templateImageInColor(const graphics::Image& image, const graphics::Color& color) {
    // Premultiplied: every channel of the colour scales by the pixel's alpha.
    const std::uint32_t ink = color.premultipliedARGB();
    std::vector<std::uint32_t> pixels;
    pixels.reserve(image.pixels().size());
    for (std::uint32_t pixel : image.pixels()) {
        const std::uint32_t coverage = pixel >> 24;
        std::uint32_t tinted = 0;
        // Adding 127 rounds to the nearest value: ink 200 at coverage 128 gives 25727 / 255 = 100,
        // and coverage 255 leaves ink unchanged.
        for (int shift = 0; shift < 32; shift += 8)
            tinted |= ((((ink >> shift) & 0xFF) * coverage + 127) / 255) << shift;
        pixels.push_back(tinted);
    }
    return graphics::Image::withPixels(image.pixelWidth(), image.pixelHeight(), std::move(pixels),
                                       image.scale());
}

} // namespace ui
