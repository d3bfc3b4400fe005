#include "platform/render/Snapshot.h"
#include "platform/ui/views/VisualEffectView.h"
#include "styled/UIHelpers.h"

#include <gtest/gtest.h>

namespace {

using graphics::Color;

TEST(BlurBackgroundTest, SitsBehindEverySubviewWithTheHostsBoundsAndAClearHost) {
    auto host = ui::View::create({10, 10, 200, 100});
    host->setBackgroundColor(Color::white());
    auto first = ui::View::create({0, 0, 10, 10});
    host->addSubview(first);
    auto blur = styled::addBlurBackground(*host, static_cast<std::int64_t>(ui::BlurEffectStyle::Dark));
    ASSERT_EQ(host->subviews().size(), 2u);
    EXPECT_EQ(host->subviews()[0], blur);
    EXPECT_EQ(blur->frame(), (graphics::Rect{0, 0, 200, 100}));
    EXPECT_EQ(host->backgroundColor(), Color::clear());
    ASSERT_TRUE(blur->effect());
    EXPECT_EQ(blur->effect()->style(), ui::BlurEffectStyle::Dark);
    // It does not follow later size changes.
    host->setFrame({10, 10, 300, 300});
    EXPECT_EQ(blur->frame(), (graphics::Rect{0, 0, 200, 100}));
    EXPECT_FALSE(styled::addBlurBackground(*host, 42)->effect());
}

TEST(BlurBackgroundTest, BlursOnlyWhatLiesBeneathItsOwnRegion) {
    // Left half red, right half blue; a blur view over the middle strip.
    auto root = ui::View::create({0, 0, 120, 60});
    auto left = ui::View::create({0, 0, 60, 60});
    left->setBackgroundColor(Color::withRGBA(1, 0, 0, 1));
    auto right = ui::View::create({60, 0, 60, 60});
    right->setBackgroundColor(Color::withRGBA(0, 0, 1, 1));
    root->addSubview(left);
    root->addSubview(right);
    auto blur = ui::VisualEffectView::create(nullptr);
    blur->setFrame({30, 0, 60, 60});
    root->addSubview(blur);

    const auto sharp = render::Snapshot::ofView(*root);
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->pixelAt(58, 30), 0xFFFF0000u) << "without an effect nothing is blurred";

    blur->setEffect(ui::BlurEffect::effectWithStyle(ui::BlurEffectStyle::Light));
    const auto image = render::Snapshot::ofView(*root);
    ASSERT_TRUE(image);
    // Outside the blur view the colours stay as painted.
    EXPECT_EQ(image->pixelAt(5, 30), 0xFFFF0000u);
    EXPECT_EQ(image->pixelAt(115, 30), 0xFF0000FFu);
    // Next to the seam red and blue mix (under the light tint); the seam's sides come out alike.
    const Color nearSeamLeft = image->colorAt(58, 30);
    const Color nearSeamRight = image->colorAt(61, 30);
    EXPECT_GT(nearSeamLeft.blue, 0.25f);
    EXPECT_GT(nearSeamRight.red, 0.25f);
    EXPECT_NEAR(nearSeamLeft.red, nearSeamRight.red, 0.15f);
    EXPECT_EQ(nearSeamLeft.alpha, 1.0f);
}

} // namespace
