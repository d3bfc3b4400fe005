/*
 * Builds small view trees, renders them to images and checks chosen pixels against colours worked
 * out by hand. The fixture holds one white root view; a test adds children to it, takes a snapshot
 * and probes points well inside or outside the expected shapes, so that smoothed edges do not
 * matter. Where no exact colour can be named, as with shadows and moving layers, two renderings or
 * two pixels of one rendering are compared instead. Tests that loop over cases replace the root
 * each time, so nothing from an earlier case is left in the picture.
 */
#include "platform/graphics/Animation.h"
#include "platform/graphics/Transform3D.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/View.h"
#include "tests/platform/render/ImageComparison.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

using graphics::Color;
using graphics::Rect;

const Color kRed = Color::withRGBA(1, 0, 0);
const Color kGreen = Color::withRGBA(0, 1, 0);
const Color kBlue = Color::withRGBA(0, 0, 1);
const Color kWhite = Color::white();

::testing::AssertionResult hasColor(const graphics::Image& image, int x, int y, Color expected) {
    const Color actual = image.colorAt(x, y);
    // About 7 steps of an 8-bit channel. That absorbs the rounding of a value such as 0.5, which
    // has no exact 8-bit form, and still tells the colours used here apart.
    const float tolerance = 0.03f;
    if (std::abs(actual.red - expected.red) <= tolerance &&
        std::abs(actual.green - expected.green) <= tolerance &&
        std::abs(actual.blue - expected.blue) <= tolerance &&
        std::abs(actual.alpha - expected.alpha) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is rgba(" << actual.red << ", " << actual.green << ", "
           << actual.blue << ", " << actual.alpha << ")";
}

class PainterTest : public ::testing::Test {
protected:
    // The root is 100 points square, so at the default scale of 1 a point is a pixel and the tests
    // can read frame coordinates as pixel coordinates.
    PainterTest() : root(ui::View::create({0, 0, 100, 100})) { root->setBackgroundColor(kWhite); }

    ui::ViewPtr addChild(const Rect& frame, Color color) {
        auto child = ui::View::create(frame);
        child->setBackgroundColor(color);
        root->addSubview(child);
        return child;
    }

    graphics::ImagePtr snapshot(float scale = 1) {
        graphics::ImagePtr image = render::Snapshot::ofView(*root, scale);
        EXPECT_TRUE(image);
        return image;
    }

    // addChild and snapshot read this when they are called, so a test that assigns a new root
    // redirects both. Children added to the old root do not carry over.
    ui::ViewPtr root;
};

TEST_F(PainterTest, BackgroundBorderAndRoundedCorners) {
    const auto child = addChild({10, 10, 80, 60}, kRed);
    child->layer()->setBorderColor(kBlue);
    child->layer()->setBorderWidth(4);
    child->layer()->setCornerRadius(12);
    const auto image = snapshot();
    // The child covers x 10 to 90 and y 10 to 70, and its border lies inside those edges. Columns
    // 11 and 88 fall in the 4-point bands 10 to 14 and 86 to 90, and row 68 in the band 66 to 70.
    EXPECT_TRUE(hasColor(*image, 50, 40, kRed));
    EXPECT_TRUE(hasColor(*image, 11, 40, kBlue));
    EXPECT_TRUE(hasColor(*image, 88, 40, kBlue));
    EXPECT_TRUE(hasColor(*image, 50, 68, kBlue));
    // The rounded corner leaves the square's corner unpainted.
    EXPECT_TRUE(hasColor(*image, 10, 10, kWhite));
    EXPECT_TRUE(hasColor(*image, 89, 69, kWhite));
    EXPECT_TRUE(hasColor(*image, 5, 40, kWhite));
}

TEST_F(PainterTest, MasksToBoundsClipsSublayersToTheRoundedShape) {
    struct Case {
        bool masks;
        Color corner;
    };
    for (const Case& c : {Case{true, kWhite}, Case{false, kGreen}}) {
        root = ui::View::create({0, 0, 100, 100});
        root->setBackgroundColor(kWhite);
        const auto box = addChild({10, 10, 80, 80}, kRed);
        box->layer()->setCornerRadius(20);
        box->setClipsToBounds(c.masks);
        // Placed at -10 inside a box that starts at 10, this view covers the whole window from 0
        // to 100. What shows of it outside the box therefore depends on clipping alone.
        auto inner = ui::View::create({-10, -10, 100, 100});
        inner->setBackgroundColor(kGreen);
        box->addSubview(inner);
        const auto image = snapshot();
        EXPECT_TRUE(hasColor(*image, 50, 50, kGreen));
        // This pixel is inside the box's square but outside its rounded shape: its centre is about
        // 26 points from the corner's centre at (30, 30), and the radius is 20. Clipping to the
        // plain rectangle would leave it green.
        EXPECT_TRUE(hasColor(*image, 11, 11, c.corner)) << "masks " << c.masks;
        EXPECT_TRUE(hasColor(*image, 5, 5, c.masks ? kWhite : kGreen)) << "masks " << c.masks;
    }
}

TEST_F(PainterTest, OpacityAppliesToTheSubtreeAsAGroup) {
    const auto group = ui::View::create({0, 0, 100, 100});
    group->setAlpha(0.5f);
    root->addSubview(group);
    for (const Rect& frame : {Rect{10, 10, 50, 50}, Rect{40, 40, 50, 50}}) {
        auto square = ui::View::create(frame);
        square->setBackgroundColor(kRed);
        group->addSubview(square);
    }
    const auto image = snapshot();
    // Red at half opacity over white: 0.5 * 1 + 0.5 * 1 = 1 for red, 0.5 * 0 + 0.5 * 1 = 0.5 for
    // the others. Fading each square by itself would bring green and blue down to 0.25 in the
    // overlap from 40 to 60.
    const Color halfRed = Color::withRGBA(1, 0.5f, 0.5f);
    EXPECT_TRUE(hasColor(*image, 20, 20, halfRed));
    // Where the two squares overlap they are still only half opaque together.
    EXPECT_TRUE(hasColor(*image, 50, 50, halfRed));
    EXPECT_TRUE(hasColor(*image, 95, 5, kWhite));
}

TEST_F(PainterTest, ATranslucentGroupKeepsWhatItsSublayersDrawOutsideItsBounds) {
    // The group's own frame ends at 30 and both red views lie beyond it. A group that is blended
    // through a buffer cut to its bounds would lose them.
    const auto group = ui::View::create({10, 10, 20, 20});
    group->setAlpha(0.5f);
    root->addSubview(group);
    auto outside = ui::View::create({40, 0, 20, 20}); // at {50, 10} in the window
    outside->setBackgroundColor(kRed);
    group->addSubview(outside);
    auto turned = ui::View::create({0, 50, 20, 20}); // about {20, 70}
    turned->setBackgroundColor(kRed);
    turned->setTransform(graphics::AffineTransform::makeRotation(0.3f));
    outside->addSubview(turned);
    const auto image = snapshot();
    const Color halfRed = Color::withRGBA(1, 0.5f, 0.5f);
    EXPECT_TRUE(hasColor(*image, 60, 20, halfRed));
    // The turned view is nested in the outside view, so its centre is at 10 + 40 + 0 + 10 = 60
    // across and 10 + 0 + 50 + 10 = 70 down. Turning about the centre leaves that point covered at
    // any angle.
    EXPECT_TRUE(hasColor(*image, 60, 70, halfRed));
    // Inside the group's frame, but the group has no background, so the root shows through.
    EXPECT_TRUE(hasColor(*image, 20, 20, kWhite));
}

TEST_F(PainterTest, HiddenAndTransparentViewsAreSkipped) {
    addChild({10, 10, 30, 30}, kRed)->setHidden(true);
    addChild({60, 60, 30, 30}, kRed)->setAlpha(0);
    const auto image = snapshot();
    EXPECT_TRUE(hasColor(*image, 25, 25, kWhite));
    EXPECT_TRUE(hasColor(*image, 75, 75, kWhite));
}

TEST_F(PainterTest, AffineTransformsRotateAndScaleAboutTheCentre) {
    const auto rotated = addChild({30, 30, 40, 40}, kGreen);
    // Half the diagonal of the 40-point square is about 28.3, so the diamond reaches up to about y
    // = 21.7. That covers row 25, which the unrotated square, starting at 30, does not.
    rotated->setTransform(graphics::AffineTransform::makeRotation(std::numbers::pi_v<float> / 4));
    auto image = snapshot();
    // A diamond: its top vertex reaches above the square's edge, its old corner is empty.
    EXPECT_TRUE(hasColor(*image, 50, 25, kGreen));
    EXPECT_TRUE(hasColor(*image, 32, 32, kWhite));
    EXPECT_TRUE(hasColor(*image, 50, 50, kGreen));

    // Setting a transform replaces the rotation instead of adding to it. Scaled about (50, 50),
    // the square becomes 80 by 20 and covers x 10 to 90 and y 40 to 60, which takes in (12, 50)
    // and leaves (50, 35) empty.
    rotated->setTransform(graphics::AffineTransform::makeScale(2, 0.5f));
    image = snapshot();
    EXPECT_TRUE(hasColor(*image, 12, 50, kGreen));
    EXPECT_TRUE(hasColor(*image, 50, 35, kWhite));
}

bool isGreen(Color color) {
    // The limit on red is what rejects white, whose green is also full. An edge pixel blended with
    // white counts once the layer covers more than about half of it.
    return color.green > 0.5f && color.red < 0.5f;
}

/// Green pixels along a column (or a row) of the image.
int greenPixelsAcross(const graphics::Image& image, int line, bool row) {
    int count = 0;
    // The bound matches the 100-pixel images these tests take at scale 1; line is the y of a row
    // or the x of a column.
    for (int i = 0; i < 100; ++i) {
        count += isGreen(row ? image.colorAt(i, line) : image.colorAt(line, i)) ? 1 : 0;
    }
    return count;
}

TEST_F(PainterTest, PerspectiveRotationsAreProjectedQuads) {
    struct Case {
        float axisX, axisY;
        // Across the axis the layer is foreshortened: these points of its flat frame stay empty.
        int emptyX1, emptyY1, emptyX2, emptyY2;
        // Lines parallel to the axis shrink with the distance: compare two of them.
        bool linesAreRows;
    };
    // The first case turns about the vertical axis and looks along columns, the second about the
    // horizontal axis and looks along rows.
    for (const Case& c : {Case{0, 1, 15, 50, 85, 50, false}, Case{1, 0, 50, 15, 50, 85, true}}) {
        root = ui::View::create({0, 0, 100, 100});
        root->setBackgroundColor(kWhite);
        const auto flipped = addChild({10, 10, 80, 80}, kGreen);
        graphics::Transform3D transform;
        // This term makes the projection depend on depth, as seen from 200 points away. Without it
        // the layer would only get narrower, and both lines measured below would be 80 pixels
        // long.
        transform.m34 = -1.0f / 200;
        flipped->layer()->setTransform(
            transform.rotatedBy(std::numbers::pi_v<float> / 3, c.axisX, c.axisY, 0));
        const auto image = snapshot();
        const std::string axis = c.linesAreRows ? "x" : "y";
        EXPECT_TRUE(hasColor(*image, 50, 50, kGreen)) << axis;
        // A turn of 60 degrees halves the extent across the axis, so about 40 of the 80 points
        // remain, shifted a little by the perspective. Positions 15 and 85, which the flat frame
        // covers, are then well outside.
        EXPECT_TRUE(hasColor(*image, c.emptyX1, c.emptyY1, kWhite)) << axis;
        EXPECT_TRUE(hasColor(*image, c.emptyX2, c.emptyY2, kWhite)) << axis;
        const int near = greenPixelsAcross(*image, 34, c.linesAreRows);
        const int far = greenPixelsAcross(*image, 66, c.linesAreRows);
        // The absolute value leaves open which side comes towards the viewer. The lengths should
        // be roughly 20 pixels apart, so a margin of 4 rules out edge noise without fixing exact
        // geometry.
        EXPECT_GT(std::abs(near - far), 4) << axis << ": " << near << " vs " << far;
    }
}

TEST_F(PainterTest, ShadowsHaveSoftEdges) {
    // With no background behind the card, the alpha of a pixel outside it is that of the shadow
    // alone.
    root->setBackgroundColor(std::nullopt);
    const auto card = addChild({30, 30, 40, 40}, kWhite);
    card->layer()->setShadowOpacity(1);
    card->layer()->setShadowRadius(6);
    card->layer()->setShadowOffset({0, 0});
    const auto image = snapshot();
    EXPECT_TRUE(hasColor(*image, 50, 50, kWhite));
    // The card ends at y = 70, so this row is 2 points outside it, where the blur must be partial.
    // Row 78 must be fainter, and row 95, more than four radii away, must be exactly clear.
    const float nearAlpha = image->colorAt(50, 72).alpha;
    EXPECT_GT(nearAlpha, 0.05f);
    EXPECT_LT(nearAlpha, 0.95f);
    EXPECT_GT(nearAlpha, image->colorAt(50, 78).alpha);
    EXPECT_EQ(image->colorAt(50, 95).alpha, 0);
}

TEST_F(PainterTest, AShadowIsTheSameUnderAnOpaqueBodyAsUnderANearlyOpaqueOne) {
    // The opaque body hides most of its shadow, which is then left unpainted beneath it.
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Each call builds its own root and returns its own image, so the two calls in the
        // comparison below cannot affect each other, whichever runs first.
        const auto card = [&](float alpha) {
            root = ui::View::create({0, 0, 100, 100});
            root->setBackgroundColor(kWhite);
            // The half-point x puts the side edges in the middle of a pixel at scale 1 and on a
            // whole pixel at scale 2, so both partly covered and sharp edges are compared. An
            // alpha of 0.999 changes a channel by less than one 8-bit step, yet the body no longer
            // counts as opaque.
            const auto body = addChild({20.5f, 20, 50, 60}, Color::withRGBA(0.2f, 0.4f, 0.8f, alpha));
            body->layer()->setCornerRadius(12);
            body->layer()->setShadowOpacity(0.8f);
            body->layer()->setShadowRadius(5);
            body->layer()->setShadowOffset({4, 6});
            return snapshot(scale);
        };
        const render_test::ImageDifference difference =
            render_test::compareImages(*card(1), *card(0.999f), 2);
        EXPECT_EQ(difference.differingPixels, 0) << render_test::describe(difference);
    }
}

TEST_F(PainterTest, ATurningClippedShadowedPictureLooksLikeTheStillOne) {
    // Four coloured quarters, clipped to rounded corners and shadowed, as the album art is when it wobbles.
    const std::uint32_t r = kRed.premultipliedARGB(), g = kGreen.premultipliedARGB(),
                        b = kBlue.premultipliedARGB(), w = kWhite.premultipliedARGB();
    const auto picture = graphics::Image::withPixels(2, 2, {r, g, b, w});
    ASSERT_TRUE(picture);
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        root = ui::View::create({0, 0, 100, 100});
        root->setBackgroundColor(Color::withRGBA(0.2f, 0.2f, 0.2f));
        auto album = ui::ImageView::create({20, 20, 60, 60});
        album->setImage(picture);
        album->setClipsToBounds(true);
        album->layer()->setCornerRadius(8);
        album->layer()->setShadowOpacity(0.4f);
        album->layer()->setShadowRadius(2);
        album->setTransform(graphics::AffineTransform::makeRotation(0.25f));
        root->addSubview(album);
        // Taken before the animation is added, because both snapshots are of the same view.
        const auto still = snapshot(scale);

        // An animation that leaves every value as it is, yet makes the layer one that moves.
        auto turning = graphics::BasicAnimation::animationWithKeyPath("transform.rotation");
        turning->setFromValue(0.25f);
        turning->setToValue(0.25f);
        turning->setDuration(10);
        album->layer()->addAnimation(turning, "turning");
        const auto moving = snapshot(scale);

        // The high tolerance lets through edges that were merely smoothed differently, and counts
        // pixels that took a clearly different colour.
        const render_test::ImageDifference difference = render_test::compareImages(*moving, *still, 96);
        // Only pixels on the quarters' edges may come from the neighbouring quarter.
        EXPECT_LT(difference.differingPixels, still->pixelWidth() * 3) << render_test::describe(difference);
    }
}

TEST_F(PainterTest, ImageContentsFollowTheContentMode) {
    // Left half red, right half green.
    const std::uint32_t r = kRed.premultipliedARGB(), g = kGreen.premultipliedARGB();
    const auto picture = graphics::Image::withPixels(4, 2, {r, r, g, g, r, r, g, g});
    ASSERT_TRUE(picture);
    struct Case {
        ui::ContentMode mode;
        int x, y;
        Color expected;
    };
    // The picture is 4 by 2 and the view 40 by 40. Fitting scales by 10 to 40 by 20, leaving rows
    // 0 to 10 empty. Filling scales by 20 to 80 by 40, with the colours still meeting at x = 20.
    // Unscaled, the centred picture covers x 18 to 22 and y 19 to 21, and the bottom right one
    // starts at (36, 38).
    const Case cases[] = {
        {ui::ContentMode::ScaleToFill, 10, 5, kRed},      {ui::ContentMode::ScaleToFill, 30, 35, kGreen},
        {ui::ContentMode::ScaleAspectFit, 20, 5, kWhite}, {ui::ContentMode::ScaleAspectFit, 10, 20, kRed},
        {ui::ContentMode::ScaleAspectFill, 1, 20, kRed},  {ui::ContentMode::ScaleAspectFill, 38, 20, kGreen},
        {ui::ContentMode::Center, 19, 19, kRed},          {ui::ContentMode::Center, 21, 20, kGreen},
        {ui::ContentMode::Center, 10, 20, kWhite},        {ui::ContentMode::TopLeft, 0, 0, kRed},
        {ui::ContentMode::BottomRight, 39, 39, kGreen},   {ui::ContentMode::BottomRight, 39, 37, kWhite},
    };
    for (const Case& c : cases) {
        root = ui::View::create({0, 0, 40, 40});
        root->setBackgroundColor(kWhite);
        auto view = ui::ImageView::create({0, 0, 40, 40});
        view->setContentMode(c.mode);
        view->setImage(picture);
        root->addSubview(view);
        const auto image = snapshot();
        EXPECT_TRUE(hasColor(*image, c.x, c.y, c.expected)) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(PainterTest, TwiceTheScaleGivesTwiceThePixels) {
    addChild({25, 25, 50, 50}, kRed);
    const auto image = snapshot(2);
    EXPECT_EQ(image->pixelWidth(), 200);
    EXPECT_EQ(image->scale(), 2);
    // The square's edge at 25 points falls on pixel 50, so 52 is inside and 48 outside. Both would
    // be red if the content were drawn at scale 1 into the larger image.
    EXPECT_TRUE(hasColor(*image, 52, 52, kRed));
    EXPECT_TRUE(hasColor(*image, 48, 48, kWhite));
}

TEST_F(PainterTest, DegenerateGeometryPaintsNothingAndDoesNotFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    const auto collapsed = addChild({10, 10, 30, 30}, kRed);
    // A zero scale squeezes the view to a point and has no inverse.
    collapsed->setTransform(graphics::AffineTransform::makeScale(0, 0));
    const auto broken = addChild({10, 10, 30, 30}, kRed);
    broken->layer()->setBounds({0, 0, nan, nan});
    broken->layer()->setShadowOpacity(1);
    const auto vast = addChild({60, 10, 30, 30}, kRed);
    vast->layer()->setShadowOpacity(1);
    vast->layer()->setShadowRadius(huge);
    graphics::Transform3D behind;
    // With this m34 the perspective divisor is 1 plus the depth. The tilt gives the layer depths
    // of about -13 to 13, so the divisor passes through zero within it, and the check at the
    // layer's centre expects nothing of it to be painted.
    behind.m34 = 1;
    const auto behindEye = addChild({50, 50, 30, 30}, kRed);
    behindEye->layer()->setTransform(behind.rotatedBy(1, 1, 0, 0));
    const auto image = snapshot();
    EXPECT_TRUE(hasColor(*image, 25, 25, kWhite));
    EXPECT_TRUE(hasColor(*image, 65, 65, kWhite));
    // Too large a blur is left out, not the layer itself.
    EXPECT_TRUE(hasColor(*image, 75, 25, kRed));
}

} // namespace
