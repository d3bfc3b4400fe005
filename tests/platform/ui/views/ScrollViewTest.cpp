/*
 * Drives a `ScrollView` through drags, momentum, wheel steps and animated offsets, and checks
 * where the content comes to rest. A drag is `beginDrag`, `dragTo`, then `endDrag` with the
 * velocity at release; whatever moves afterwards needs `runFor`, which advances the manual clock
 * and steps the shared `DisplayLink`. A `Recorder` set as the delegate notes what the view reports
 * on the way.
 */
#include "platform/ui/views/ScrollView.h"

#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/DisplayLink.h"

#include <gtest/gtest.h>
#include <memory>

namespace ui {
namespace {

using graphics::MediaClock;
using graphics::Point;

class Recorder : public ScrollViewDelegate {
public:
    int scrolls = 0;
    int beganDragging = 0;
    std::vector<bool> endedDragging;

    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { ++beganDragging; }
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
        endedDragging.push_back(willDecelerate);
    }
};

/// A 100-point-square view over 300 points of content, on the manual clock.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        MediaClock::setManual(100);
        // 300 points of content in a view of 100 give offsets from 0 to 200. The width matches the
        // view, so nothing scrolls sideways.
        scrollView->setContentSize({100, 300});
        scrollView->setDelegate(recorder);
    }
    void TearDown() override { MediaClock::restoreSystem(); }

    // The clock has to move before the step, because the step places the content for the current
    // time. However long the interval, this takes a single step.
    void runFor(double seconds) {
        MediaClock::advance(seconds);
        DisplayLink::shared().step();
    }

    std::shared_ptr<ScrollView> scrollView = ScrollView::create({0, 0, 100, 100});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ScrollViewTest, APullPastTheTopRubberBandsAndSettlesBack) {
    scrollView->beginDrag({50, 10});
    scrollView->dragTo({50, 60});
    // 50 points of pull show as (1 - 1 / (50 × 0.55 / 100 + 1)) × 100.
    EXPECT_NEAR(scrollView->contentOffset().y, -21.5686f, 1e-3);
    EXPECT_EQ(scrollView->contentOffset().x, 0);
    // Released without velocity, the view still reports that it will go on moving, since it has to
    // return from beyond the edge.
    scrollView->endDrag({0, 0});
    EXPECT_TRUE(scrollView->isDecelerating());
    EXPECT_EQ(recorder->endedDragging, std::vector<bool>{true});

    runFor(ScrollView::kSettleDuration / 2);
    EXPECT_LT(scrollView->contentOffset().y, 0);
    EXPECT_GT(scrollView->contentOffset().y, -21.5f);
    // Together with the half before, this runs past the end of the settling, which must land
    // exactly on the edge and not overshoot.
    runFor(ScrollView::kSettleDuration);
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_EQ(recorder->beganDragging, 1);
    // At least the drag, the halfway step and the arrival are reported.
    EXPECT_GT(recorder->scrolls, 2);
}

TEST_F(ScrollViewTest, APullPastTheBottomSettlesAtTheLastScreen) {
    scrollView->setContentOffset({0, 200});
    scrollView->beginDrag({0, 100});
    scrollView->dragTo({0, 0});
    EXPECT_GT(scrollView->contentOffset().y, 200);
    scrollView->endDrag({0, 0});
    runFor(ScrollView::kSettleDuration);
    EXPECT_EQ(scrollView->contentOffset().y, 200);
}

TEST_F(ScrollViewTest, WithoutBouncesADragStopsAtTheEdges) {
    scrollView->setBounces(false);
    scrollView->beginDrag({0, 0});
    scrollView->dragTo({0, 80});
    EXPECT_EQ(scrollView->contentOffset().y, 0);
    // The finger moving up raises the offset; without bouncing it is held at 200, with no rubber
    // band.
    scrollView->dragTo({0, -500});
    EXPECT_EQ(scrollView->contentOffset().y, 200);
    scrollView->endDrag({0, 0});
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_EQ(recorder->endedDragging, std::vector<bool>{false});
}

TEST_F(ScrollViewTest, MomentumCarriesOnAndStopsAtTheEdge) {
    scrollView->beginDrag({0, 100});
    scrollView->dragTo({0, 90});
    // The velocity is the finger's, so a negative one carries the offset further up.
    scrollView->endDrag({0, -1000});
    EXPECT_TRUE(scrollView->isDecelerating());
    runFor(0.1);
    const float early = scrollView->contentOffset().y;
    EXPECT_GT(early, 10);
    // The frame limit keeps the loop finite if the momentum never ends.
    for (int frame = 0; frame < 600 && scrollView->isDecelerating(); ++frame)
        runFor(DisplayLink::kFrameInterval);
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_GT(scrollView->contentOffset().y, early);
    EXPECT_LE(scrollView->contentOffset().y, 200);
}

TEST_F(ScrollViewTest, WheelStepsStayWithinTheContent) {
    // A wheel delta is added to the offset directly, the opposite sign to a drag.
    scrollView->scrollByWheel({0, 150});
    EXPECT_EQ(scrollView->contentOffset().y, 150);
    scrollView->scrollByWheel({0, 500});
    EXPECT_EQ(scrollView->contentOffset().y, 200);
    scrollView->scrollByWheel({0, -1000});
    EXPECT_EQ(scrollView->contentOffset().y, 0);

    // A top inset of 20 and a bottom inset of 10 widen the range to -20 through 210. Setting them
    // does not move the content by itself.
    scrollView->setContentInset({20, 0, 10, 0});
    EXPECT_EQ(scrollView->contentOffset().y, 0);
    scrollView->scrollByWheel({0, -100});
    EXPECT_EQ(scrollView->contentOffset().y, -20);
    scrollView->scrollByWheel({0, 1000});
    EXPECT_EQ(scrollView->contentOffset().y, 210);
}

TEST_F(ScrollViewTest, ScrollingOffIgnoresInput) {
    scrollView->setScrollEnabled(false);
    scrollView->beginDrag({0, 0});
    scrollView->dragTo({0, -50});
    scrollView->scrollByWheel({0, 50});
    EXPECT_EQ(scrollView->contentOffset().y, 0);
    EXPECT_EQ(recorder->beganDragging, 0);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetArrivesAfterTheSettleTimeAndADragStopsIt) {
    scrollView->setContentOffset({0, 120}, true);
    // Nothing moves until the first step, even though the target is already set.
    EXPECT_EQ(scrollView->contentOffset().y, 0);
    runFor(ScrollView::kSettleDuration);
    EXPECT_EQ(scrollView->contentOffset().y, 120);

    scrollView->setContentOffset({0, 0}, true);
    runFor(ScrollView::kSettleDuration / 4);
    scrollView->beginDrag({0, 0});
    const float caught = scrollView->contentOffset().y;
    runFor(ScrollView::kSettleDuration);
    // `beginDrag` has ended the animation, so time passing no longer moves the content.
    EXPECT_EQ(scrollView->contentOffset().y, caught);
}

TEST_F(ScrollViewTest, AScrollViewThatGoesAwayMidAnimationIsLetGo) {
    scrollView->setContentOffset({0, 120}, true);
    std::weak_ptr<ScrollView> watch = scrollView;
    // This was the last owner: a running animation must not keep the view alive, and the step that
    // follows has to cope with its absence.
    scrollView.reset();
    EXPECT_TRUE(watch.expired());
    runFor(ScrollView::kSettleDuration);
}

} // namespace
} // namespace ui
