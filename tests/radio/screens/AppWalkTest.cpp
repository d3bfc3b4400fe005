/*
 * Walks through the app as a user would, from launch to the list, now-playing, detail, menu,
 * settings and about screens and back, pressing buttons found by their titles. Pushes and
 * presentations take time, so after each one the test pumps the main run loop until the new state
 * is reached before it goes on. The steps build on each other: each starts on the screen where the
 * one before ended, so a failed wait ends the test.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"
#include "radio/screens/AboutViewController.h"
#include "radio/screens/InfoDetailViewController.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/PopUpMenuViewController.h"
#include "radio/screens/SettingsViewController.h"
#include "tests/radio/screens/ScreensTestSupport.h"

#include <gtest/gtest.h>

namespace {

using screens_test::runUntil;

// Searches depth first, starting with `root` itself, which must not be null. The title has to
// match exactly and the first hit wins, so of two buttons with the same title only the earlier one
// in subview order is found.
std::shared_ptr<ui::Button> buttonTitled(const ui::ViewPtr& root, const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(root);
        button && button->titleForState(0) == title)
        return button;
    for (const auto& subview : root->subviews()) {
        if (auto found = buttonTitled(subview, title))
            return found;
    }
    return nullptr;
}

void tap(const ui::ViewPtr& root, const std::string& title) {
    auto button = buttonTitled(root, title);
    // ASSERT leaves only this helper, not the calling test, which carries on to its own next
    // check.
    ASSERT_TRUE(button) << "no button \"" << title << "\"";
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
}

// Gives null if no screen of type T is presented in time; a screen of another type counts as none.
template <typename T> std::shared_ptr<T> presentedBy(const ui::ViewControllerPtr& presenter) {
    std::shared_ptr<T> presented;
    runUntil([&] {
        presented = std::dynamic_pointer_cast<T>(presenter->presentedViewController());
        return presented != nullptr;
    });
    // Let the slide in finish: a presenter ignores new presentations while one runs.
    dispatch::RunLoop::main().runFor(ui::ViewController::kPresentationDuration + 0.1);
    return presented;
}

// Here too the loop runs on for the length of the animation, so that the presenter is ready for
// the next tap.
bool dismissedFrom(const ui::ViewControllerPtr& presenter) {
    bool gone = runUntil([&] { return presenter->presentedViewController() == nullptr; });
    dispatch::RunLoop::main().runFor(ui::ViewController::kPresentationDuration + 0.1);
    return gone;
}

TEST(AppWalk, FromLaunchThroughEveryScreenBuiltFromTheResources) {
    auto app = screens_test::launch();
    ASSERT_TRUE(app.stations);
    const auto expected = screens_test::bundledStations();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(app.stations->stations.size(), expected.size());
    EXPECT_EQ(app.stations->title(), "ZEMO Wave");

    // The list into the now-playing screen.
    app.table->delegate()->didSelectRowAtIndexPath(*app.table, ui::IndexPath{0, 0});
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 2));
    auto nowPlaying =
        std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController());
    ASSERT_TRUE(nowPlaying);
    EXPECT_EQ(nowPlaying->title(), expected[0]->stationName());
    EXPECT_EQ(nowPlaying->currentStation->stationName(), expected[0]->stationName());

    // Its info button into the detail screen, whose okay button pops back.
    tap(nowPlaying->view(), "Info");
    // Depth 3 is the list, the now-playing screen and the detail screen.
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 3));
    auto detail = std::dynamic_pointer_cast<InfoDetailViewController>(app.navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->stationNameLabel.lock()->text(), expected[0]->stationName());
    EXPECT_EQ(detail->stationDescLabel.lock()->text(), expected[0]->stationDesc());
    tap(detail->view(), "OK");
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 2));
    // The same object as before, so the screen was kept below the detail screen and not built
    // anew.
    EXPECT_EQ(app.navigation->topViewController(), nowPlaying);

    app.navigation->popViewControllerAnimated(true);
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 1));
    EXPECT_EQ(app.stations->title(), "ZEMO Wave");

    // The menu button opens the pop-up menu, and it the settings and about screens.
    auto menuButton = app.stations->openMenuBtn.lock();
    ASSERT_TRUE(menuButton);
    menuButton->sendAction();
    auto menu = presentedBy<PopUpMenuViewController>(app.stations);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->versionLabel.lock()->text(), "1.0");

    tap(menu->view(), "Einstellungen");
    // The menu presents this screen, not the list, so its end is awaited on `menu` and the menu is
    // still there for the next tap.
    auto settings = presentedBy<SettingsViewController>(menu);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->autoPlaySwitch.lock());
    tap(settings->view(), "Zurück");
    ASSERT_TRUE(dismissedFrom(menu));

    tap(menu->view(), "Über ZEMO Wave");
    auto about = presentedBy<AboutViewController>(menu);
    ASSERT_TRUE(about);
    tap(about->view(), "Zurück");
    ASSERT_TRUE(dismissedFrom(menu));

    tap(menu->view(), "Schließen");
    // The menu itself was presented by the list screen, so this time the wait is on that one.
    ASSERT_TRUE(dismissedFrom(app.stations));
    EXPECT_EQ(app.navigation->topViewController(), app.stations);
}

} // namespace
