/*
 * Checks which image an `ImageView` shows, at rest, highlighted and during a frame animation. The
 * media clock is set by hand, so a test decides exactly how far an animation has come.
 * `displayedImage` and `isAnimating` follow that clock at once, while the layer's contents catch
 * up only when the main run loop or the shared `DisplayLink` takes a step.
 */
#include "platform/ui/views/ImageView.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/DisplayLink.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using graphics::ImagePtr;
using graphics::MediaClock;

// Bounds the wait in the run loop, so that an image that never arrives fails the test instead of
// hanging it.
constexpr double kWatchdogSeconds = 5;

ImagePtr pixel(std::uint32_t argb) {
    return graphics::Image::withPixels(1, 1, {argb});
}

class ImageViewTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process, which is why `TearDown` has to give the system
    // clock back.
    void SetUp() override { MediaClock::setManual(50); }
    void TearDown() override { MediaClock::restoreSystem(); }

    const ImagePtr still = graphics::Image::withPixels(4, 2, std::vector<std::uint32_t>(8, 0xFFFFFFFF));
    const ImagePtr glow = pixel(0xFFFFFF00);
    // Separate image objects, so that comparing pointers tells which frame is showing.
    const std::vector<ImagePtr> frames{pixel(0xFF000001), pixel(0xFF000002), pixel(0xFF000003)};
};

TEST_F(ImageViewTest, ShowsTheImageOrTheHighlightedImage) {
    auto view = ImageView::createWithImage(still, glow);
    EXPECT_EQ(view->frame(), (graphics::Rect{0, 0, 4, 2}));
    EXPECT_EQ(view->layer()->contents(), still);
    view->setHighlighted(true);
    EXPECT_EQ(view->layer()->contents(), glow);
    // The view is still highlighted, but without a highlighted image it falls back to the normal
    // one.
    view->setHighlightedImage(nullptr);
    EXPECT_EQ(view->layer()->contents(), still);
    EXPECT_FALSE(view->isUserInteractionEnabled());
}

TEST_F(ImageViewTest, FramesAdvanceByTheMediaClockAndStopAfterTheRepeats) {
    auto view = ImageView::createWithImage(still);
    view->setAnimationImages(frames);
    // The duration covers one pass: 0.3 s over three frames is 0.1 s each, and two passes end at
    // 0.6 s.
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->layer()->contents(), frames[0]);

    // 0.125 s falls in the second frame (0.1 to 0.2). The steps are exact binary fractions, so
    // adding them brings no rounding error.
    MediaClock::advance(0.125);
    EXPECT_EQ(view->displayedImage(), frames[1]);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return view->layer()->contents() == frames[1]; },
                                                   kWatchdogSeconds));
    MediaClock::advance(0.25); // 0.375: the second pass, first frame
    EXPECT_EQ(view->displayedImage(), frames[0]);
    MediaClock::advance(0.25); // 0.625: both passes over
    EXPECT_FALSE(view->isAnimating());
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return view->layer()->contents() == still; },
                                                   kWatchdogSeconds));
}

TEST_F(ImageViewTest, RepeatsForeverUntilStoppedAndDefaultsToThirtyFramesASecond) {
    auto view = ImageView::create();
    view->setAnimationImages(frames);
    view->startAnimating();
    // One pass of three frames at 30 a second takes 0.1 s, so 10 s is 100 whole passes. The extra
    // one and a half frames land in the middle of `frames[1]`, clear of rounding at its edges.
    MediaClock::advance(10 + 1.5 / 30);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), frames[1]);
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->layer()->contents(), nullptr);
}

TEST_F(ImageViewTest, TheDisplayStepsForTheNextImageNotForEveryFrame) {
    auto view = ImageView::create();
    view->setAnimationImages(frames);
    view->setAnimationDuration(0.3); // an image every 0.1 s
    view->startAnimating();
    DisplayLink& link = DisplayLink::shared();
    link.step();
    EXPECT_NEAR(link.nextStepDelay(MediaClock::now()), 0.1, 1e-9);

    const std::uint64_t changes = view->layer()->changeCount();
    constexpr int kSteps = 59; // just short of a second at the display's rate
    for (int step = 0; step < kSteps; ++step) {
        MediaClock::advance(DisplayLink::kFrameInterval);
        link.step();
    }
    // Images change at 0.1, 0.2 and so on up to 0.9 s, which makes nine; the tenth is due at 1 s,
    // just after the last step.
    EXPECT_EQ(view->layer()->changeCount() - changes, 9u) << "one change per image shown";
    EXPECT_NEAR(link.nextStepDelay(MediaClock::now()), 1 - kSteps * DisplayLink::kFrameInterval, 1e-9);

    view->stopAnimating();
    link.step();
    // The link is shared, so a stopped view must also drop out of it.
    EXPECT_FALSE(link.needsStep());
}

TEST_F(ImageViewTest, StartingWithoutImagesDoesNothing) {
    auto view = ImageView::createWithImage(still);
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->layer()->contents(), still);
}

} // namespace
} // namespace ui
