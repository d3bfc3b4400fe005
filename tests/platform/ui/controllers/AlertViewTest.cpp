/*
 * Follows an alert from creation through a button tap to its dismissal, and checks that it stays
 * hidden without a key window. The click reaches the delegate during the tap, while the dismissal
 * call follows when the main run loop turns, so the list of calls is checked at both points.
 * Ownership is part of the test: the window has to keep the alert alive until the dismissal is
 * done.
 */
#include "platform/ui/controllers/AlertView.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/controllers/Window.h"
#include "tests/platform/ui/controllers/ControllerTestClasses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

struct RecordingAlertDelegate : ui::AlertViewDelegate {
    void alertViewClickedButtonAtIndex(ui::AlertView&, std::int64_t index) override {
        calls.push_back("clicked " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, std::int64_t index) override {
        calls.push_back("dismissed " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

TEST(AlertViewTest, ShowsOverTheKeyWindowAndTellsTheDelegateWhichButton) {
    // Several tests make this call; the registration itself happens only once per process.
    controller_test::registerTestClasses();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto alert = ui::AlertView::create("Title", "Message", delegate, "OK", {"Retry"});
    // The cancel button takes index 0 and the others follow, so "OK" is 0 and "Retry" is 1.
    EXPECT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "Retry");
    EXPECT_FALSE(alert->isVisible());

    alert->show();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->superview(), window);
    EXPECT_EQ(alert->frame(), window->bounds());
    EXPECT_EQ(alert->titleLabel()->text(), "Title");
    EXPECT_EQ(alert->messageLabel()->text(), "Message");

    alert->buttonAtIndex(1)->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // The alert counts as hidden right after the tap, before the delegate has heard of the
    // dismissal.
    EXPECT_FALSE(alert->isVisible());
    EXPECT_THAT(delegate->calls, ElementsAre("clicked 1"));
    std::weak_ptr<ui::AlertView> weakAlert = alert;
    // The test gives up its own pointer before the loop turns. The dismissal call must still
    // arrive, and the weak pointer shows afterwards that nobody holds the alert any more.
    alert.reset();
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return delegate->calls.size() == 2; }, 5));
    EXPECT_THAT(delegate->calls, ElementsAre("clicked 1", "dismissed 1"));
    EXPECT_TRUE(window->subviews().empty());
    EXPECT_TRUE(weakAlert.expired()) << "the window held the alert only while it showed";
}

TEST(AlertViewTest, WithoutAKeyWindowNothingShows) {
    controller_test::registerTestClasses();
    {
        // The window dies with this block and must stop being the key window, or show() would
        // still find a place for the alert.
        auto window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    auto alert = ui::AlertView::create("Title", std::nullopt, nullptr, "OK");
    alert->show();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(alert->superview());
}

} // namespace
