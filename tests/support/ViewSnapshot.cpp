/*
 * Paints a view to an image and either stores it as the reference PNG or compares it with the
 * stored one. A comparison passes when few enough pixels differ beyond a tolerance; otherwise the
 * actual image, and a difference image where sizes agree, are written out for a look.
 */
#include "tests/support/ViewSnapshot.h"

#include "platform/render/Snapshot.h"
#include "tests/platform/render/ImageComparison.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>

namespace test_support {

namespace {

// Per channel of a premultiplied 8-bit pixel: absorbs the rounding of the PNG round trip and small
// differences in how another build of FreeType smooths glyph edges.
constexpr int kChannelTolerance = 16;
// Pixels that may differ beyond the tolerance, per million: a few glyph edges, never a moved control.
constexpr int kDifferingPixelsPerMillion = 500;

bool updatingReferences() {
    const char* value = std::getenv("ZEMO_UPDATE_SNAPSHOTS");
    return value && std::string(value) == "1";
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    // A file that cannot be opened yields no bytes, which the caller reports as a missing
    // reference.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    // The error is not checked here: without the folder the open below fails, and the return value
    // tells.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

/// The actual image dimmed, with the pixels beyond the tolerance in red.
graphics::ImagePtr differenceImage(const graphics::Image& actual, const graphics::Image& reference) {
    // Both images must have the same size, since one index walks both pixel arrays.
    std::vector<std::uint32_t> pixels(actual.pixels().size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Takes the green channel as brightness and quarters it: 200 becomes 50, dark enough for
        // the red to stand out.
        const std::uint32_t grey = ((actual.pixels()[i] >> 8) & 0xFF) / 4;
        pixels[i] = render_test::largestChannelDifference(actual.pixels()[i], reference.pixels()[i]) >
                            kChannelTolerance
                        ? 0xFFFF0000
                        : 0xFF000000 | grey << 16 | grey << 8 | grey;
    }
    return graphics::Image::withPixels(actual.pixelWidth(), actual.pixelHeight(), std::move(pixels));
}

} // namespace

ViewSnapshot::ViewSnapshot(std::filesystem::path referenceFolder, std::filesystem::path outputFolder)
    : referenceFolder_(std::move(referenceFolder)), outputFolder_(std::move(outputFolder)) {}

void ViewSnapshot::expectMatchesReference(const std::string& name, const ui::View& view, float scale) const {
    const graphics::ImagePtr actual = render::Snapshot::ofView(view, scale);
    ASSERT_TRUE(actual) << name << ": the view has no area";
    const std::filesystem::path reference = referenceFolder_ / (name + ".png");
    // Update mode writes and returns without comparing, so such a run says nothing about whether
    // the view was right.
    if (updatingReferences()) {
        ASSERT_TRUE(writeFile(reference, actual->pngData())) << "cannot write " << reference;
        return;
    }
    const graphics::ImagePtr expected = graphics::Image::withData(readFile(reference), scale);
    ASSERT_TRUE(expected) << "no reference image " << reference
                          << "; run the test with ZEMO_UPDATE_SNAPSHOTS=1 to write it";
    const render_test::ImageDifference difference =
        render_test::compareImages(*actual, *expected, kChannelTolerance);
    // Computed in 64 bits, as pixels times 500 can overflow an int. A 200 by 100 image may differ
    // in 20000 * 500 / 1000000 = 10 pixels; below 2000 pixels the division gives 0 and no
    // difference is allowed.
    const std::int64_t allowed =
        std::int64_t{actual->pixelWidth()} * actual->pixelHeight() * kDifferingPixelsPerMillion / 1000000;
    if (difference.sameSize && difference.differingPixels <= allowed)
        return;
    writeFile(outputFolder_ / (name + ".png"), actual->pngData());
    if (difference.sameSize)
        writeFile(outputFolder_ / (name + "-diff.png"), differenceImage(*actual, *expected)->pngData());
    // Not fatal, so the test goes on and can report further snapshots.
    ADD_FAILURE() << name << " differs from " << reference << ": " << render_test::describe(difference)
                  << " (at most " << allowed << " may); the actual image and its difference are in "
                  << outputFolder_;
}

} // namespace test_support
