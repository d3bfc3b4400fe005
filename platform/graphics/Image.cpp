/*
 * Turns PNG or JPEG bytes, files or ready-made pixel arrays into shared, immutable bitmaps, and
 * shrinks or re-encodes them. A file is read whole and passed to withData, which picks the codec
 * by signature. withData and withPixels check their input before calling the constructor, which
 * checks nothing. Later methods rely on that: pixelAt and scaledToFit index the array by width and
 * height, and size divides by the scale.
 */
#include "platform/graphics/Image.h"

#include "platform/graphics/JPEGCodec.h"
#include "platform/graphics/PNGCodec.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace graphics {

namespace {

// Bigger files than this cannot hold an image within the pixel limit worth reading.
constexpr std::streamoff kMaxFileSize = 256 * 1024 * 1024;

float scaleFromFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    if (name.ends_with("@2x")) {
        return 2;
    }
    if (name.ends_with("@3x")) {
        return 3;
    }
    return 1;
}

// Rejects NaN and infinities as well as zero and negatives, because Image::size divides by the
// scale.
bool isUsableScale(float scale) {
    return std::isfinite(scale) && scale > 0;
}

} // namespace

// 8192 × 4096 is exactly kMaxPixels and passes; 16384 × 16384 fails on the product. Testing the
// sides first keeps that product from overflowing.
bool DecodedBitmap::isAcceptableSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= Image::kMaxDimension && height <= Image::kMaxDimension &&
           width * height <= Image::kMaxPixels;
}

Image::Image(int width, int height, std::vector<std::uint32_t> pixels, float scale)
    : width_(width), height_(height), scale_(scale), pixels_(std::move(pixels)) {}

ImagePtr Image::withData(std::span<const std::uint8_t> bytes, float scale) {
    if (!isUsableScale(scale)) {
        return nullptr;
    }
    std::optional<DecodedBitmap> bitmap;
    if (PNGCodec::hasSignature(bytes)) {
        bitmap = PNGCodec::decode(bytes);
    } else if (JPEGCodec::hasSignature(bytes)) {
        bitmap = JPEGCodec::decode(bytes);
    }
    if (!bitmap) {
        return nullptr;
    }
    return std::make_shared<const Image>(bitmap->width, bitmap->height, std::move(bitmap->pixels), scale);
}

ImagePtr Image::withContentsOfFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return nullptr;
    }
    // The file was opened at its end, so the read position is its size; a failed tellg gives -1
    // and is refused like an empty file. Reading needs the seek back to 0.
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxFileSize) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return nullptr;
    }
    return withData(bytes, scaleFromFileName(path));
}

ImagePtr Image::withPixels(int width, int height, std::vector<std::uint32_t> pixels, float scale) {
    if (!DecodedBitmap::isAcceptableSize(width, height) || !isUsableScale(scale) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return nullptr;
    }
    return std::make_shared<const Image>(width, height, std::move(pixels), scale);
}

ImagePtr Image::scaledToFit(const ImagePtr& image, int maxSide) {
    if (!image || maxSide <= 0 || (image->width_ <= maxSide && image->height_ <= maxSide))
        return image;
    const int longer = std::max(image->width_, image->height_);
    // Scales by maxSide / longer, rounding down: 4000 × 3000 with maxSide 1000 becomes 1000 × 750.
    // A thin side could round to 0 (3 × 100 / 1000), hence the minimum of 1.
    const auto shrink = [&](int side) {
        return std::max(1, static_cast<int>(std::int64_t{side} * maxSide / longer));
    };
    const int width = shrink(image->width_);
    const int height = shrink(image->height_);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Source rows and columns are split into adjoining ranges: 10 columns shrunk to 4 give
        // 0–2, 2–5, 5–7 and 7–10, end excluded. No side grows, so no range is empty and count is
        // never 0.
        const int top = static_cast<int>(std::int64_t{y} * image->height_ / height);
        const int bottom = static_cast<int>(std::int64_t{y + 1} * image->height_ / height);
        for (int x = 0; x < width; ++x) {
            const int left = static_cast<int>(std::int64_t{x} * image->width_ / width);
            const int right = static_cast<int>(std::int64_t{x + 1} * image->width_ / width);
            // Premultiplied words average channel by channel.
            std::uint64_t sums[4] = {0, 0, 0, 0};
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx) {
                    const std::uint32_t word =
                        image->pixels_[static_cast<std::size_t>(sy) * image->width_ + sx];
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += (word >> (8 * channel)) & 0xFF;
                }
            const std::uint64_t count = static_cast<std::uint64_t>(bottom - top) * (right - left);
            std::uint32_t word = 0;
            // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3. The
            // result never exceeds 255, so it stays within its channel.
            for (int channel = 0; channel < 4; ++channel)
                word |= static_cast<std::uint32_t>((sums[channel] + count / 2) / count) << (8 * channel);
            pixels[static_cast<std::size_t>(y) * width + x] = word;
        }
    }
    return std::make_shared<const Image>(width, height, std::move(pixels), image->scale_);
}

Size Image::size() const {
    return {static_cast<float>(width_) / scale_, static_cast<float>(height_) / scale_};
}

std::uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

Color Image::colorAt(int x, int y) const {
    const auto channels = DecodedBitmap::unpremultiply(pixelAt(x, y));
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

std::vector<std::uint8_t> Image::pngData() const {
    return PNGCodec::encode(DecodedBitmap{width_, height_, pixels_});
}

std::uint32_t Image::premultiply(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 std::uint8_t alpha) {
    return DecodedBitmap::premultiply(red, green, blue, alpha);
}

} // namespace graphics
