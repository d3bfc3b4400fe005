/*
 * Checks decoding, encoding, loading and shrinking of images. Helpers build PNG and JPEG data in
 * memory with libpng, libjpeg and zlib, so the expected colours are known from the samples that
 * went in. The decoded results are compared as colours within a tolerance where rounding or lossy
 * compression plays a part, and as exact premultiplied ARGB words elsewhere. Input that cannot
 * become an image must give null, with a cut-off JPEG whose header is complete as the exception.
 */
#include "platform/graphics/Image.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace graphics {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs libpng's simplified writer twice: with no output buffer it reports the size needed, and
// with the buffer it writes. A row stride of 0 means tightly packed rows. For colour-mapped
// formats the pixels are indexes into the colormap.
Bytes writePNG(png_uint_32 format, int width, int height, const void* pixels, const void* colormap = nullptr,
               int colormapEntries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
    // The second call sets the size to the bytes really written, so the vector is cut to that.
    out.resize(size);
    return out;
}

// Expects tightly packed 8-bit samples, one or three per pixel, with at least width * height *
// components of them.
Bytes writeJPEG(int width, int height, int components, const std::vector<std::uint8_t>& samples) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself and leaves it to the caller, which is why it is
    // copied and then freed below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set before this call; the
    // quality setting then adjusts the defaults.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as non-const pointers although it only reads them when compressing.
        // With 16 RGB pixels a row is 48 bytes, so row 2 starts at sample 96. The loop ends
        // because writing a line moves next_scanline on.
        auto* row =
            const_cast<JSAMPROW>(&samples[info.next_scanline * static_cast<std::size_t>(width * components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void expectColorNear(const Color& actual, const Color& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.red, expected.red, tolerance) << what;
    EXPECT_NEAR(actual.green, expected.green, tolerance) << what;
    EXPECT_NEAR(actual.blue, expected.blue, tolerance) << what;
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance) << what;
}

TEST(ImageTest, DecodesPNGsOfEveryColourType) {
    const std::uint8_t gray[] = {0, 255, 128, 64};
    const std::uint8_t grayAlpha[] = {255, 255, 255, 0, 255, 128, 0, 255};
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255};
    // This format is linear light with premultiplied alpha. Using just 0 and 65535 keeps the
    // expected colours plain, since both ends stay the same when converted to 8-bit sRGB.
    const std::uint16_t linear[] = {65535, 0, 0, 65535, 0, 65535, 0, 65535, 0, 0, 65535, 65535, 0, 0, 0, 0};
    // Entry 0 is opaque red and entry 1 is fully transparent blue, so the corners checked below
    // are red, clear and red.
    const std::uint8_t indexes[] = {0, 1, 1, 0};
    const std::uint8_t palette[] = {255, 0, 0, 255, 0, 0, 255, 0};
    struct Case {
        const char* name;
        Bytes png;
        Color topLeft;
        Color topRight;
        Color bottomRight;
    };
    const Case cases[] = {
        {"gray", writePNG(PNG_FORMAT_GRAY, 2, 2, gray), Color::black(), Color::white(),
         Color::withWhite(64 / 255.0f)},
        {"gray + alpha", writePNG(PNG_FORMAT_GA, 2, 2, grayAlpha), Color::white(), Color::withWhite(1, 0),
         Color::withWhite(0)},
        {"rgb", writePNG(PNG_FORMAT_RGB, 2, 2, rgb), Color::withRGBA(1, 0, 0), Color::withRGBA(0, 1, 0),
         Color::white()},
        {"rgba", writePNG(PNG_FORMAT_RGBA, 2, 2, rgba), Color::withRGBA(1, 0, 0),
         Color::withRGBA(0, 1, 0, 128 / 255.0f), Color::withRGBA(10 / 255.0f, 20 / 255.0f, 30 / 255.0f)},
        {"16 bits", writePNG(PNG_FORMAT_LINEAR_RGB_ALPHA, 2, 2, linear), Color::withRGBA(1, 0, 0),
         Color::withRGBA(0, 1, 0), Color::withWhite(0, 0)},
        {"palette with transparency", writePNG(PNG_FORMAT_RGBA_COLORMAP, 2, 2, indexes, palette, 2),
         Color::withRGBA(1, 0, 0), Color::withRGBA(0, 0, 1, 0), Color::withRGBA(1, 0, 0)},
    };
    for (const Case& c : cases) {
        const ImagePtr image = Image::withData(c.png);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->pixelWidth(), 2) << c.name;
        EXPECT_EQ(image->pixelHeight(), 2) << c.name;
        expectColorNear(image->colorAt(0, 0), c.topLeft, 0.01f, c.name);
        // Premultiplying by an alpha of 0 wipes out the colour, so there is no blue or white left
        // to compare. The stored word itself is checked instead.
        if (c.topRight.alpha > 0) {
            expectColorNear(image->colorAt(1, 0), c.topRight, 0.01f, c.name);
        } else {
            EXPECT_EQ(image->pixelAt(1, 0), 0u) << c.name << ": transparent is all zero";
        }
        expectColorNear(image->colorAt(1, 1), c.bottomRight, 0.01f, c.name);
    }
}

// With alpha 128, red 255 becomes 128 (0x80) and green 128 becomes 64.25, stored as 0x40. The
// float colour has to agree: half of 255 is 127.5 and must round up to 0x80, where cutting off
// would give 0x7F.
TEST(ImageTest, PixelsArePremultipliedARGBWords) {
    const std::uint8_t rgba[] = {255, 128, 0, 128};
    const ImagePtr image = Image::withData(writePNG(PNG_FORMAT_RGBA, 1, 1, rgba));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelAt(0, 0), 0x80804000u);
    EXPECT_EQ(Image::premultiply(255, 128, 0, 128), 0x80804000u);
    EXPECT_EQ(image->pixelAt(1, 0), 0u) << "outside the image";
    EXPECT_EQ(Color::withRGBA(1, 0.5f, 0, 0.5f).premultipliedARGB(), 0x80804000u);
}

TEST(ImageTest, PNGDataRoundTripsGeneratedPixels) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 12; ++i) {
        // Alpha is either 255 or 0, the two cases that survive premultiplying and its reversal
        // without loss. A partial alpha would round and could break the exact comparison.
        pixels.push_back(Image::premultiply(static_cast<std::uint8_t>(i * 20), 255,
                                            static_cast<std::uint8_t>(255 - i * 20), i % 2 ? 255 : 0));
    }
    const ImagePtr generated = Image::withPixels(4, 3, pixels, 2);
    ASSERT_NE(generated, nullptr);
    // The size is in points: 4 by 3 pixels at scale 2 give 2 by 1.5.
    EXPECT_EQ(generated->size(), (Size{2, 1.5f}));
    const Bytes png = generated->pngData();
    const ImagePtr decoded = Image::withData(png, 2);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixels(), pixels);
    EXPECT_EQ(decoded->scale(), 2);
}

TEST(ImageTest, DecodesJPEGs) {
    // One flat colour leaves lossy compression little to distort. The tolerance of 0.02 is about
    // five of the 255 levels.
    std::vector<std::uint8_t> rgb(16 * 8 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 200;
        rgb[i + 1] = 100;
        rgb[i + 2] = 50;
    }
    const ImagePtr colour = Image::withData(writeJPEG(16, 8, 3, rgb));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->pixelWidth(), 16);
    EXPECT_EQ(colour->pixelHeight(), 8);
    expectColorNear(colour->colorAt(5, 5), Color::withRGBA(200 / 255.0f, 100 / 255.0f, 50 / 255.0f), 0.02f,
                    "rgb");

    const std::vector<std::uint8_t> gray(8 * 8, 77);
    const ImagePtr grey = Image::withData(writeJPEG(8, 8, 1, gray));
    ASSERT_NE(grey, nullptr);
    expectColorNear(grey->colorAt(3, 3), Color::withWhite(77 / 255.0f), 0.02f, "gray");
}

TEST(ImageTest, TruncatedJPEGDataStillGivesAnImageOfTheRightSize) {
    std::vector<std::uint8_t> rgb(64 * 64 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // The wrapping pattern has strong detail, so the compressed scan is large beside the
        // headers and the cut to two thirds falls inside it. The size is then known, though part
        // of the picture is missing.
        rgb[i] = static_cast<std::uint8_t>(i * 7);
    }
    Bytes jpeg = writeJPEG(64, 64, 3, rgb);
    jpeg.resize(jpeg.size() * 2 / 3);
    const ImagePtr image = Image::withData(jpeg);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 64);
}

// Builds a PNG signature and a complete IHDR chunk, with nothing after it, so a test can claim any
// size without holding the pixels. Numbers are written high byte first: 20000 becomes 0, 0, 0x4E,
// 0x20.
Bytes pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    for (std::uint8_t b : {8, 6, 0, 0, 0}) {
        bytes.push_back(b);
    }
    // A PNG checksum covers the chunk type and body but not the length: it starts at byte 12,
    // after the 8-byte signature and 4-byte length, and spans 4 + 13 = 17 bytes. It has to match
    // so that the checksum is not the reason for a refusal.
    const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17));
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    return bytes;
}

TEST(ImageTest, AnythingThatDoesNotDecodeGivesNull) {
    const std::uint8_t rgba[16] = {};
    Bytes truncatedPNG = writePNG(PNG_FORMAT_RGBA, 2, 2, rgba);
    // The closing IEND chunk takes 12 bytes, so the other 8 come off the end of the IDAT chunk
    // before it, and the pixel data is incomplete.
    truncatedPNG.resize(truncatedPNG.size() - 20);
    Bytes corruptedPNG = writePNG(PNG_FORMAT_RGBA, 2, 2, rgba);
    // Byte 20 is the top byte of the height: 8 signature, 4 length, 4 type and 4 width bytes come
    // before it.
    corruptedPNG[20] ^= 0xFF; // inside IHDR: the checksum no longer matches
    const std::vector<std::uint8_t> sample(8 * 8 * 3, 0);
    Bytes headerOnlyJPEG = writeJPEG(8, 8, 3, sample);
    // This leaves the data ending before the frame header, so not even the size is known. That is
    // what separates it from the truncated JPEG that still gives an image.
    headerOnlyJPEG.resize(20);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        {"truncated png", truncatedPNG},
        {"corrupted png header", corruptedPNG},
        {"png wider than the limit", pngHeaderClaiming(20000, 10)},
        {"png with too many pixels", pngHeaderClaiming(10000, 10000)},
        {"png of zero width", pngHeaderClaiming(0, 10)},
        {"jpeg start marker only", {0xFF, 0xD8, 0xFF}},
        {"jpeg cut inside its header", headerOnlyJPEG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Image::withData(c.bytes), nullptr) << c.name;
    }
    EXPECT_EQ(Image::withData(writePNG(PNG_FORMAT_RGBA, 2, 2, rgba), 0), nullptr) << "scale 0";
}

// The pixel count must match width times height, but that alone is not enough: -1 times -1 is 1
// and matches the single pixel given, and 0 by 0 matches an empty list. Both still have to give
// null.
TEST(ImageTest, GeneratedPixelsAreChecked) {
    EXPECT_EQ(Image::withPixels(2, 2, {1, 2, 3}), nullptr);
    EXPECT_EQ(Image::withPixels(0, 0, {}), nullptr);
    EXPECT_EQ(Image::withPixels(-1, -1, {1}), nullptr);
    EXPECT_NE(Image::withPixels(1, 1, {0xFF000000u}), nullptr);
}

TEST(ImageTest, ReadsFilesWithTheScaleOfTheirName) {
    const std::uint8_t rgba[4 * 6 * 4] = {};
    const Bytes png = writePNG(PNG_FORMAT_RGBA, 4, 6, rgba);
    struct Case {
        const char* fileName;
        float scale;
    };
    for (const Case& c : {Case{"logo@2x.png", 2}, Case{"logo@3x.png", 3}, Case{"logo.png", 1}}) {
        const std::string path = ::testing::TempDir() + c.fileName;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        const ImagePtr image = Image::withContentsOfFile(path);
        ASSERT_NE(image, nullptr) << c.fileName;
        EXPECT_EQ(image->scale(), c.scale) << c.fileName;
        // The scale from the name divides the pixel size: the 4 by 6 picture measures 2 by 3
        // points as @2x.
        EXPECT_EQ(image->size(), (Size{4 / c.scale, 6 / c.scale})) << c.fileName;
        std::remove(path.c_str());
    }
    EXPECT_EQ(Image::withContentsOfFile(::testing::TempDir() + "no-such-image.png"), nullptr);
    EXPECT_EQ(Image::withContentsOfFile(::testing::TempDir()), nullptr) << "a directory";
}

TEST(ImageTest, ScaledToFitShrinksTheLongerSideAndAveragesWhatEachPixelCovers) {
    const ImagePtr small = Image::withPixels(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(Image::scaledToFit(small, 2), small) << "an image that fits is not copied";
    EXPECT_EQ(Image::scaledToFit(nullptr, 2), nullptr);

    // Opaque red and opaque blue side by side average to half of each; a clear pixel halves the alpha.
    const ImagePtr wide = Image::withPixels(4, 2,
                                            {0xFFFF0000, 0xFF0000FF, 0x00000000, 0xFF00FF00, //
                                             0xFFFF0000, 0xFF0000FF, 0x00000000, 0xFF00FF00},
                                            2);
    const ImagePtr half = Image::scaledToFit(wide, 2);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->pixelWidth(), 2);
    EXPECT_EQ(half->pixelHeight(), 1);
    EXPECT_EQ(half->scale(), 2);
    // Each result pixel averages a block of 2 by 2. Red and blue give 127.5 each, rounded to 0x80,
    // under full alpha. Clear and green give 0x80 for both alpha and green, because the averaging
    // works on premultiplied words.
    EXPECT_EQ(half->pixels(), (std::vector<std::uint32_t>{0xFF800080, 0x80008000}));

    const struct {
        // The longer side becomes maxSide and the other follows in proportion, rounded down: 2000
        // * 512 / 3000 is 341.3, so 341.
        int width, height, maxSide, expectedWidth, expectedHeight;
    } sizes[] = {
        {2, 8, 4, 1, 4},
        {16384, 2, 512, 512, 1}, // a sliver keeps at least one row
        {3000, 2000, 512, 512, 341},
    };
    for (const auto& size : sizes) {
        const ImagePtr source = Image::withPixels(
            size.width, size.height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(size.width) * size.height, 0xFF102030));
        const ImagePtr scaled = Image::scaledToFit(source, size.maxSide);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->pixelWidth(), size.expectedWidth) << size.width << "x" << size.height;
        EXPECT_EQ(scaled->pixelHeight(), size.expectedHeight) << size.width << "x" << size.height;
        // Averaging equal pixels must return the same word, so any drift from rounding in the sums
        // would show here.
        EXPECT_EQ(scaled->pixelAt(0, 0), 0xFF102030u);
    }
}

} // namespace
} // namespace graphics
