/*
 * Moves pixels between images and Cairo ARGB32 surfaces: an image is lent to a surface without
 * copying, while a painted surface is copied into a new image.
 */
#include "platform/render/ImageSurface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace render {

SurfacePtr surfaceForImage(const graphics::Image& image) {
    // Cairo only reads a source surface, so lending it the image's const pixels is safe.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data()));
    return SurfacePtr(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(),
                                                          image.pixelHeight(), image.pixelWidth() * 4));
}

SurfacePtr makeImageSurface(int width, int height) {
    // A size of 0 × 5 gives a 1 × 5 surface, so callers get something to draw on even for an empty
    // area.
    return SurfacePtr(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
}

graphics::ImagePtr imageFromSurface(cairo_surface_t* surface, float scale) {
    // Finishes pending drawing, so the memory read below holds the final pixels.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Copied row by row because a surface's stride may exceed width × 4 bytes, while the image's
    // rows are packed without gaps.
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width) * 4);
    }
    return graphics::Image::withPixels(width, height, std::move(pixels), scale);
}

} // namespace render
