#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace graphics {

class Image;
/// Images are immutable and shared.
using ImagePtr = std::shared_ptr<const Image>;

/// A bitmap of premultiplied ARGB pixels: each a native 32-bit word 0xAARRGGBB whose colour channels are
/// already multiplied by alpha (the layout Cairo's ARGB32 surfaces read), rows top to bottom, no padding.
class Image {
public:
    /// Decoding refuses anything wider or taller than this, or larger in all than kMaxPixels.
    static constexpr int kMaxDimension = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{32} * 1024 * 1024;

    /// Decodes PNG or JPEG bytes; nullptr for anything else, damaged or too large.
    static ImagePtr withData(std::span<const std::uint8_t> bytes, float scale = 1);
    /// Reads and decodes a file; the scale comes from an "@2x"/"@3x" suffix of the file name, else 1.
    static ImagePtr withContentsOfFile(const std::string& path);
    /// An image from premultiplied ARGB words; nullptr when the count is not width × height or a side
    /// is out of range.
    static ImagePtr withPixels(int width, int height, std::vector<std::uint32_t> pixels, float scale = 1);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    float scale() const { return scale_; }
    /// Size in points: pixels divided by the scale.
    Size size() const;

    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    /// The premultiplied word at (x, y); 0 outside the image.
    std::uint32_t pixelAt(int x, int y) const;
    /// The straight colour at (x, y); clear outside the image.
    Color colorAt(int x, int y) const;

    /// `image` itself when neither side is longer than `maxSide` pixels, else a copy shrunk to fit with
    /// its aspect ratio kept (each pixel the average of the ones it covers); nullptr for nullptr.
    static ImagePtr scaledToFit(const ImagePtr& image, int maxSide);

    /// The image as PNG bytes (straight RGBA, 8 bits a channel).
    std::vector<std::uint8_t> pngData() const;

    /// Packs straight 8-bit channels into a premultiplied word.
    static std::uint32_t premultiply(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha);

    /// Unchecked; use the factories (public for make_shared).
    Image(int width, int height, std::vector<std::uint32_t> pixels, float scale);

private:
    int width_;
    int height_;
    float scale_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace graphics
