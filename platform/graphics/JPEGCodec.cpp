/*
 * Decodes JPEG bytes into opaque pixel words through libjpeg, turning its fatal errors into long
 * jumps. decode() installs the callbacks and owns the decompressor, while decodeWith() reads the
 * header, checks the size, reads the rows and packs the pixels. readHeader() and readScanlines()
 * each set the jump target anew, because a jump may only land in a function that has not returned.
 * Either way control comes back to decode(), which releases the decompressor.
 */
#include "platform/graphics/JPEGCodec.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace graphics {

namespace {

// Limits on damaged input: libjpeg warns and goes on, and a progressive image may hold endless scans.
constexpr int kMaxWarnings = 64;
constexpr int kMaxScans = 256;

// The base must stay the first member: the callbacks get a jpeg_error_mgr pointer and cast it back
// to this type.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    int warnings;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process.
[[noreturn]] void jumpOnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

void countWarning(j_common_ptr info, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    // A negative level marks a warning and other levels are trace messages, which are ignored; the
    // 65th warning abandons the image.
    if (level < 0 && ++manager->warnings > kMaxWarnings) {
        std::longjmp(manager->jump, 1);
    }
}

void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
    }
}

struct Header {
    unsigned width;
    unsigned height;
    bool cmyk;
    bool invertedCMYK;
};

// Every libjpeg call that can fail runs inside readHeader or readScanlines: their frames hold no object
// with a destructor, so the error jump skips nothing that needs cleaning up.

bool readHeader(jpeg_decompress_struct* info, ErrorManager* errors, const std::uint8_t* data,
                std::size_t size, Header* header) {
    // setjmp returns 0 when first called and 1 when an error handler jumps back, so this branch is
    // the failure path.
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    // libjpeg can turn YCCK into CMYK but not into RGB, so both kinds are read as CMYK and
    // converted by pixelFromCMYK().
    header->cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    header->invertedCMYK = info->saw_Adobe_marker;
    info->out_color_space = header->cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // This must follow the choice of output colour space, which decides output_components. It also
    // makes the dimensions known before decoding starts, so the caller can refuse a large image
    // without allocating for it.
    jpeg_calc_output_dimensions(info);
    header->width = info->output_width;
    header->height = info->output_height;
    // The caller sizes its rows at four bytes a pixel, so any other count would not fit the
    // buffer.
    return info->output_components == 4;
}

bool readScanlines(jpeg_decompress_struct* info, ErrorManager* errors, std::uint8_t* out,
                   std::size_t rowBytes) {
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        // libjpeg advances output_scanline as rows are delivered, so it both ends the loop and
        // places the next row.
        JSAMPROW row = out + static_cast<std::size_t>(info->output_scanline) * rowBytes;
        if (jpeg_read_scanlines(info, &row, 1) != 1) {
            return false;
        }
    }
    // All rows are out by now; aborting resets the decompressor without reading on to the end
    // marker, and the object still has to be destroyed.
    jpeg_abort_decompress(info);
    return true;
}

// After the conversion each value is the light left by its ink, 255 for none. Plain bytes 0, 0, 0,
// 0 give white, and a plain black byte of 255 makes k 0 and the pixel black.
std::uint32_t pixelFromCMYK(const std::uint8_t* p, bool inverted) {
    // Adobe writes CMYK inverted (0 = full ink); others do not.
    const std::uint32_t c = inverted ? p[0] : 255 - p[0];
    const std::uint32_t m = inverted ? p[1] : 255 - p[1];
    const std::uint32_t y = inverted ? p[2] : 255 - p[2];
    const std::uint32_t k = inverted ? p[3] : 255 - p[3];
    return 0xFF000000u | (c * k / 255) << 16 | (m * k / 255) << 8 | (y * k / 255);
}

std::optional<DecodedBitmap> decodeWith(jpeg_decompress_struct* info, ErrorManager* errors,
                                        std::span<const std::uint8_t> bytes) {
    Header header{};
    // The size test must stay ahead of the allocations below, since the dimensions come straight
    // from the input.
    if (!readHeader(info, errors, bytes.data(), bytes.size(), &header) ||
        !DecodedBitmap::isAcceptableSize(header.width, header.height)) {
        return std::nullopt;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(header.width) * 4;
    std::vector<std::uint8_t> samples(rowBytes * header.height);
    if (!readScanlines(info, errors, samples.data(), rowBytes)) {
        return std::nullopt;
    }
    DecodedBitmap bitmap{static_cast<int>(header.width), static_cast<int>(header.height), {}};
    bitmap.pixels.resize(static_cast<std::size_t>(header.width) * header.height);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const std::uint8_t* p = &samples[i * 4];
        // Both branches set alpha to 255, so the words count as premultiplied without any scaling.
        bitmap.pixels[i] = header.cmyk
                               ? pixelFromCMYK(p, header.invertedCMYK)
                               : 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return bitmap;
}

} // namespace

bool JPEGCodec::hasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<DecodedBitmap> JPEGCodec::decode(std::span<const std::uint8_t> bytes) {
    if (!hasSignature(bytes)) {
        return std::nullopt;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    // jpeg_std_error fills in every default handler, so the two replacements must come after it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.emit_message = countWarning;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    jpeg_create_decompress(&info);
    // jpeg_create_decompress clears the structure apart from a few fields such as err, so a
    // progress pointer set earlier would be lost.
    info.progress = &progress;
    std::optional<DecodedBitmap> bitmap = decodeWith(&info, &errors, bytes);
    jpeg_destroy_decompress(&info);
    return bitmap;
}

} // namespace graphics
