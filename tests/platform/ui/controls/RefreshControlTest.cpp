/*
 * Drives a refresh control in a three-row table by pulls, clock steps and direct calls, and checks
 * the action count, the table's inset and offset and the control's frame. The media clock is set
 * to manual, so a movement runs only when a test calls settle. A pull that goes far enough starts
 * a refresh and opens an inset at the top, and endRefreshing closes it again.
 */
#include "platform/ui/controls/RefreshControl.h"

#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/DisplayLink.h"
#include "platform/ui/views/TableView.h"

#include <gtest/gtest.h>
#include <memory>

namespace ui {
namespace {

using graphics::MediaClock;
using graphics::Rect;

class ThreeRows : public TableViewDataSource {
public:
    std::int64_t numberOfRowsInSection(TableView&, std::int64_t) override { return 3; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) override {
        return TableViewCell::create();
    }
};

/// A short list with a refresh control, on the manual clock.
class RefreshControlTest : public ::testing::Test {
protected:
    // The clock turns manual before the table is filled, so nothing in the test starts on system
    // time.
    void SetUp() override {
        MediaClock::setManual(10);
        table->setDataSource(rows);
        table->reloadData();
        refresh->setAttributedTitle(AttributedString("Pull to refresh"));
        refresh->addAction([this](const ControlPtr&) { ++valueChanges; }, ControlEvents::ValueChanged);
        table->addSubview(refresh);
    }
    // The clock is shared by the process; left on manual, it would stand still for tests that run
    // later.
    void TearDown() override { MediaClock::restoreSystem(); }

    void pull(float distance) {
        table->beginDrag({100, 100});
        table->dragTo({100, 100 + distance});
        table->endDrag({0, 0});
    }
    // Both calls are needed: advance only moves the time on, and the display link's step lets the
    // views take the positions that belong to it.
    void settle() {
        MediaClock::advance(ScrollView::kSettleDuration);
        DisplayLink::shared().step();
    }

    std::shared_ptr<ThreeRows> rows = std::make_shared<ThreeRows>();
    std::shared_ptr<TableView> table = TableView::create({0, 0, 320, 480});
    std::shared_ptr<RefreshControl> refresh = RefreshControl::create();
    int valueChanges = 0;
};

TEST_F(RefreshControlTest, AShortPullOnlyBouncesBack) {
    // 100 points of finger travel show as about 50 points of pull, under the trigger distance.
    pull(100);
    EXPECT_EQ(valueChanges, 0);
    EXPECT_FALSE(refresh->isRefreshing());
    settle();
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(RefreshControlTest, APullPastTheTriggerRefreshesOnceAndKeepsTheSpaceOpen) {
    pull(200);
    EXPECT_EQ(valueChanges, 1);
    EXPECT_TRUE(refresh->isRefreshing());
    // The inset is there as soon as the finger lets go, while the offset comes to rest at the same
    // height only after settle.
    EXPECT_EQ(table->contentInset().top, RefreshControl::kHeight);
    settle();
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight);
    EXPECT_EQ(refresh->frame(), graphics::Rect(0, -RefreshControl::kHeight, 320, RefreshControl::kHeight));
    EXPECT_EQ(*refresh->titleLabel()->text(), "Pull to refresh");

    // A second pull during the refresh must neither send the action again nor add a second height
    // to the inset.
    pull(200);
    settle();
    EXPECT_EQ(valueChanges, 1);
    EXPECT_EQ(table->contentInset().top, RefreshControl::kHeight);

    refresh->endRefreshing();
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(table->contentInset().top, 0);
    // Ending removes the inset at once, but the content is still pulled down and has to travel
    // back, so the offset reaches 0 only after settle.
    EXPECT_LT(table->contentOffset().y, 0);
    settle();
    EXPECT_EQ(table->contentOffset().y, 0);

    pull(200);
    EXPECT_EQ(valueChanges, 2);
}

TEST_F(RefreshControlTest, RefreshingFromCodeSendsNoActionAndEndingTwiceIsHarmless) {
    refresh->beginRefreshing();
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(valueChanges, 0);
    settle();
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight);
    refresh->endRefreshing();
    // The second call must find nothing left to undo; taking the height off again would leave the
    // top inset below 0.
    refresh->endRefreshing();
    settle();
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(RefreshControlTest, PulledFurtherThanItsHeightItFillsTheOpenedSpace) {
    // The frame is as high as the pull or kHeight, whichever is larger, and its lower edge stays
    // at y 0, where the rows begin. An offset of -150 gives y -150 and height 150, while -30
    // leaves the frame at kHeight.
    const struct {
        float offset;
        Rect frame;
    } cases[] = {
        {0, {0, -RefreshControl::kHeight, 320, RefreshControl::kHeight}},
        {-30, {0, -RefreshControl::kHeight, 320, RefreshControl::kHeight}},
        {-150, {0, -150, 320, 150}},
        {-RefreshControl::kHeight, {0, -RefreshControl::kHeight, 320, RefreshControl::kHeight}},
    };
    for (const auto& c : cases) {
        table->setContentOffset({0, c.offset});
        EXPECT_EQ(refresh->frame(), c.frame) << c.offset;
    }
}

TEST_F(RefreshControlTest, ADisabledControlIgnoresThePull) {
    refresh->setEnabled(false);
    pull(200);
    EXPECT_EQ(valueChanges, 0);
    EXPECT_FALSE(refresh->isRefreshing());
}

} // namespace
} // namespace ui
