/*
 * Converts between PNG bytes in memory and bitmaps with premultiplied alpha. Decoding checks the
 * signature, sets limits, lets libpng turn the different pixel formats into 8-bit RGBA rows, then
 * premultiplies each pixel; encoding runs the reverse path. Callbacks stand in for file I/O, and
 * libpng errors come back as a false result from small helpers that arm setjmp. The public
 * functions own the libpng structs and release them whether or not the helpers succeed.
 */
#include "platform/graphics/PNGCodec.h"

#include "platform/graphics/Image.h"

#include <cstring>
#include <png.h>

namespace graphics {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

// libpng asks for an exact number of bytes, so a short read has to be an error. The offset never
// passes the size, so the subtraction cannot wrap: with size 100 and offset 90, a request for 20
// exceeds the remaining 10 and fails.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) {
        png_error(png, "truncated");
    }
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The vector needs no flushing, but a null callback would make libpng fall back to its stdio
// flush, which treats the I/O pointer as a FILE*.
void flushNothing(png_structp) {}

// Must not return to libpng. The value 1 makes the setjmp armed last return nonzero, which takes
// that function's failure branch.
[[noreturn]] void jumpOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Every libpng call that can fail runs inside one of the three functions below: their frames hold no
// object with a destructor, so the error jump skips nothing that needs cleaning up.

bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    // Each helper arms its own jump target, because jumping into a frame that has already returned
    // is undefined.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    // Expands palettes to RGB, low-depth gray to 8 bits and tRNS transparency to an alpha channel.
    png_set_expand(png);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Adds opaque alpha only where no alpha channel exists yet.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow all the transformation requests: it recomputes the row size that the next check
    // reads.
    png_read_update_info(png, info);
    // decodeWith allots exactly four bytes a pixel, so any other layout would not match its rows:
    // 100 pixels must give 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(png_get_image_width(png, info)) * 4) {
        return false;
    }
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

bool writeImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Keeps its vectors outside the frames that libpng jumps across, so they are destroyed normally on
// failure.
std::optional<DecodedBitmap> decodeWith(png_structp png, png_infop info) {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // The size is tested only after a successful header read, and before memory is allocated for
    // it.
    if (!readHeader(png, info, &width, &height) || !DecodedBitmap::isAcceptableSize(width, height)) {
        return std::nullopt;
    }
    // The cast widens the product first; in 32 bits, 40000 × 40000 × 4 would wrap.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    }
    if (!readRows(png, rows.data())) {
        return std::nullopt;
    }
    DecodedBitmap bitmap{static_cast<int>(width), static_cast<int>(height), {}};
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        bitmap.pixels[i] = DecodedBitmap::premultiply(p[0], p[1], p[2], p[3]);
    }
    return bitmap;
}

} // namespace

bool PNGCodec::hasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<DecodedBitmap> PNGCodec::decode(std::span<const std::uint8_t> bytes) {
    if (!hasSignature(bytes)) {
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (!png) {
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    // libpng keeps only a pointer to this reader, so it must live until decodeWith returns.
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &reader, readFromMemory);
    // Has to precede the header read, which then fails for larger dimensions.
    png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
    // Bounds what ancillary chunks may cost (text, ICC profiles, ...).
    png_set_chunk_cache_max(png, 256);
    png_set_chunk_malloc_max(png, 4 * 1024 * 1024);
    std::optional<DecodedBitmap> bitmap = decodeWith(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return bitmap;
}

// bitmap.pixels must hold width × height entries, since the row pointers are computed from the
// dimensions alone.
std::vector<std::uint8_t> PNGCodec::encode(const DecodedBitmap& bitmap) {
    const auto width = static_cast<png_uint_32>(bitmap.width);
    const auto height = static_cast<png_uint_32>(bitmap.height);
    std::vector<std::uint8_t> rgba(bitmap.pixels.size() * 4);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const auto channels = DecodedBitmap::unpremultiply(bitmap.pixels[i]);
        std::memcpy(&rgba[i * 4], channels.data(), 4);
    }
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    }

    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (!png) {
        return {};
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    png_set_write_fn(png, &out, writeToMemory, flushNothing);
    const bool written = writeImage(png, info, width, height, rows.data());
    png_destroy_write_struct(&png, &info);
    // A failed write may leave part of a file in `out`, so that content is dropped.
    if (!written) {
        return {};
    }
    return out;
}

} // namespace graphics
