/*
 * Covers what a snapshot promises beyond its painting: it survives PNG encoding and decoding, and
 * it is null when there would be no pixels. It also checks the comparison helper that the render
 * tests rely on.
 */
#include "platform/render/Snapshot.h"

#include "ImageComparison.h"
#include "platform/ui/views/View.h"

#include <gtest/gtest.h>

namespace {

TEST(SnapshotTest, PNGDataDecodesToTheSamePixels) {
    auto view = ui::View::create({0, 0, 30, 20});
    view->setBackgroundColor(graphics::Color::withRGBA(0.2f, 0.4f, 0.8f, 0.5f));
    auto dot = ui::View::create({5, 5, 10, 10});
    dot->setBackgroundColor(graphics::Color::withRGBA(1, 0.5f, 0));
    dot->layer()->setCornerRadius(5);
    view->addSubview(dot);
    const auto image = render::Snapshot::ofView(*view, 2);
    ASSERT_TRUE(image);
    const std::vector<std::uint8_t> png = image->pngData();
    const auto decoded = graphics::Image::withData(png, 2);
    ASSERT_TRUE(decoded);
    // Straight 8-bit channels round the premultiplied ones a little.
    const render_test::ImageDifference difference = render_test::compareImages(*image, *decoded, 2);
    EXPECT_EQ(difference.differingPixels, 0) << render_test::describe(difference);
}

TEST(SnapshotTest, ComparisonCountsPixelsBeyondTheTolerance) {
    // The first pair differs by 4 in blue (0x30 and 0x34), the second by 10 in red (0x00 and
    // 0x0A). A difference equal to the tolerance is not counted, so tolerance 4 leaves one pixel
    // and tolerance 10 none.
    const auto a = graphics::Image::withPixels(2, 1, {0xFF102030, 0xFF000000});
    const auto b = graphics::Image::withPixels(2, 1, {0xFF102034, 0xFF0A0000});
    const auto other = graphics::Image::withPixels(1, 2, {0, 0});
    EXPECT_EQ(render_test::compareImages(*a, *b, 4).differingPixels, 1);
    EXPECT_EQ(render_test::compareImages(*a, *b, 10).differingPixels, 0);
    EXPECT_EQ(render_test::compareImages(*a, *b, 0).largestChannelDifference, 10);
    EXPECT_FALSE(render_test::compareImages(*a, *other, 255).sameSize);
}

TEST(SnapshotTest, AViewWithoutAreaHasNoSnapshot) {
    EXPECT_FALSE(render::Snapshot::ofView(*ui::View::create({0, 0, 0, 10})));
    // A scale of zero leaves no pixels either, even though the view itself has an area.
    EXPECT_FALSE(render::Snapshot::ofView(*ui::View::create({0, 0, 10, 10}), 0));
}

} // namespace
