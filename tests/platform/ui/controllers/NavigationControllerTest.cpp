/*
 * Checks the navigation controller's layout, its push and pop sequences and its bar, using
 * recording controllers whose log shows the order of callbacks. Time stands still on a manual
 * media clock: a test starts a transition, inspects the state at that instant, then advances the
 * clock and pumps the main run loop so that the completions run. The fixture clears the log after
 * its own setup, and restores the clock and the shared bar appearance afterwards.
 */
#include "platform/ui/controllers/NavigationController.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBarAppearance.h"
#include "tests/platform/ui/controllers/ControllerTestClasses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using controller_test::events;
using controller_test::RecordingController;
using graphics::MediaClock;
using ::testing::ElementsAre;

// The mood marks the controller's log entries, while the title is what the bar and the back button
// show.
std::shared_ptr<RecordingController> makeController(const std::string& mood) {
    auto controller = std::make_shared<RecordingController>();
    controller->mood = mood;
    controller->setTitle(mood);
    return controller;
}

// A failed ASSERT here leaves only this helper; the calling test carries on.
void tap(const ui::ViewPtr& view) {
    auto control = std::dynamic_pointer_cast<ui::Control>(view);
    ASSERT_TRUE(control);
    control->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
}

/// A navigation controller in a key window, on a manual media clock.
class NavigationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller_test::registerTestClasses();
        MediaClock::setManual(1000);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Comes last because showing the window makes the list controller appear, which logs
        // entries of its own.
        events().clear();
    }
    void TearDown() override {
        // Leftover completions run while the clock is still manual, before the next fixture sets
        // it anew.
        dispatch::RunLoop::main().runFor(0.02);
        MediaClock::restoreSystem();
        // The appearance is shared by the process, so a style set in one test would otherwise
        // reach bars made in later ones.
        ui::NavigationBarAppearance::appearance().reset();
    }

    static void finishAnimations() {
        // The clock must pass the end of the transition before the loop runs, since pumping alone
        // does not move a manual clock.
        MediaClock::advance(ui::NavigationController::kTransitionDuration);
        dispatch::RunLoop::main().runFor(0.05);
    }

    // Members are initialized in declaration order, and navigation is created from list, so list
    // has to stand first.
    std::shared_ptr<RecordingController> list = makeController("list");
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(list);
    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(NavigationControllerTest, BarSitsUnderTheStatusAreaAndTheTopViewBelowIt) {
    EXPECT_EQ(navigation->navigationBar()->frame(), graphics::Rect(0, 20, 375, 44));
    // The bar ends at 20 + 44 = 64, which leaves 667 - 64 = 603 for the top view. With the bar
    // hidden the view takes all 667, the status area included.
    EXPECT_EQ(list->view()->frame(), graphics::Rect(0, 64, 375, 603));
    EXPECT_EQ(navigation->navigationBar()->titleLabel()->text(), "list");
    navigation->setNavigationBarHidden(true);
    EXPECT_TRUE(navigation->navigationBar()->isHidden());
    EXPECT_EQ(list->view()->frame(), graphics::Rect(0, 0, 375, 667));
}

TEST_F(NavigationControllerTest, UnanimatedPushAndPopSwapViewsAndCallbacks) {
    auto detail = makeController("detail");
    // Cleared after the controller is made, so that the log holds only what the push causes.
    events().clear();
    navigation->pushViewController(detail, false);
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(detail->navigationController(), navigation);
    EXPECT_THAT(events(), ElementsAre("viewDidLoad", "list willDisappear", "detail willAppear",
                                      "list didDisappear", "detail didAppear"));
    // A covered controller stays on the stack but its view leaves the tree; the pop below puts it
    // back at the same frame.
    EXPECT_FALSE(list->view()->superview());
    EXPECT_EQ(detail->view()->superview(), navigation->view());
    EXPECT_EQ(navigation->navigationBar()->titleLabel()->text(), "detail");
    ASSERT_TRUE(navigation->navigationBar()->backButton());

    events().clear();
    EXPECT_EQ(navigation->popViewControllerAnimated(false), detail);
    EXPECT_THAT(events(), ElementsAre("detail willDisappear", "list willAppear", "detail didDisappear",
                                      "list didAppear"));
    EXPECT_FALSE(detail->navigationController());
    EXPECT_FALSE(detail->view()->superview());
    EXPECT_EQ(list->view()->frame(), graphics::Rect(0, 64, 375, 603));
    EXPECT_FALSE(navigation->popViewControllerAnimated(false)) << "the root stays";
}

TEST_F(NavigationControllerTest, AnimatedPushSlidesInFromTheRight) {
    auto detail = makeController("detail");
    events().clear();
    navigation->pushViewController(detail, true);
    EXPECT_EQ(detail->view()->frame().origin.x, 0) << "the model is at its place at once";
    // A layer's position is its centre here. The slide starts one width to the right, at 375 +
    // 187.5 = 562.5, and ends at 187.5, while the model frame already has its final value.
    EXPECT_NEAR(detail->view()->layer()->presentation().position.x, 375 + 375 / 2.0f, 0.01f);
    EXPECT_EQ(list->view()->superview(), navigation->view()) << "both views show while sliding";
    // The two "did" callbacks are missing until the slide has ended.
    EXPECT_THAT(events(), ElementsAre("viewDidLoad", "list willDisappear", "detail willAppear"));

    MediaClock::advance(ui::NavigationController::kTransitionDuration / 2);
    const float halfway = detail->view()->layer()->presentation().position.x;
    // Only the bounds are checked, so the test does not depend on the easing curve.
    EXPECT_GT(halfway, 375 / 2.0f);
    EXPECT_LT(halfway, 375 + 375 / 2.0f);
    // Advances a whole duration on top of the half already gone, well past the end.
    finishAnimations();
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return events().size() == 5; }, 5));
    EXPECT_THAT(events(), ElementsAre("viewDidLoad", "list willDisappear", "detail willAppear",
                                      "list didDisappear", "detail didAppear"));
    EXPECT_FALSE(list->view()->superview());
}

TEST_F(NavigationControllerTest, BackButtonPopsAnimated) {
    auto detail = makeController("detail");
    navigation->pushViewController(detail, false);
    auto back = std::dynamic_pointer_cast<ui::Button>(navigation->navigationBar()->backButton());
    ASSERT_TRUE(back);
    // The back button carries the title of the controller beneath the top one.
    EXPECT_EQ(back->titleForState(ui::ControlState::Normal), "list");
    tap(back);
    // The stack changes at the tap, but the popped view stays in the tree until the animation is
    // over, hence the wait below.
    EXPECT_EQ(navigation->topViewController(), list);
    finishAnimations();
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return !detail->view()->superview(); }, 5));
}

TEST_F(NavigationControllerTest, BarButtonItemsSendTheirActionByTargetAndClosure) {
    // The item gets both a target with an action and a closure, and a single tap has to reach
    // both.
    auto item = ui::BarButtonItem::create("", ui::BarButtonItemStyle::Plain, list, "tapped:");
    int closureCalls = 0;
    item->setHandler([&](const ui::BarButtonItemPtr&) { ++closureCalls; });
    list->navigationItem()->setRightBarButtonItem(item);
    auto view = navigation->navigationBar()->viewForBarButtonItem(*item);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), navigation->navigationBar());
    EXPECT_GT(view->frame().origin.x, 375 / 2.0f) << "right items sit at the right";
    tap(view);
    ASSERT_EQ(list->taps.size(), 1u);
    // The target receives the bar button item as sender, not the view that was tapped.
    EXPECT_EQ(list->taps[0], item);
    EXPECT_EQ(closureCalls, 1);

    item->setEnabled(false);
    // Called on the item directly, so it is the item itself that refuses while disabled, not just
    // its view.
    item->sendAction();
    EXPECT_EQ(list->taps.size(), 1u) << "a disabled item sends nothing";
    list->navigationItem()->setRightBarButtonItem(nullptr);
    EXPECT_FALSE(navigation->navigationBar()->viewForBarButtonItem(*item));
}

TEST_F(NavigationControllerTest, BarTakesTheAppearanceStyleWhenMade) {
    EXPECT_EQ(navigation->navigationBar()->barStyle(), ui::BarStyle::Default);
    ui::NavigationBarAppearance::appearance().setBarStyle(ui::BarStyle::Black);
    // The style is read when a bar is created, so the one the fixture made before this change
    // keeps Default.
    EXPECT_EQ(ui::NavigationController::create()->navigationBar()->barStyle(), ui::BarStyle::Black);
    EXPECT_EQ(navigation->navigationBar()->barStyle(), ui::BarStyle::Default)
        << "a bar made earlier keeps its style";
}

} // namespace
