/*
 * Checks when two activity spinners turn: the one of a navigation bar, which follows the network
 * activity flag, and the one of a refresh control, which follows beginRefreshing and
 * endRefreshing. Both tests judge a spinner through the same helper. The flag belongs to the
 * shared application and outlasts a bar, so the first test turns it off before it looks at
 * anything and leaves it off at the end.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/controls/RefreshControl.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ui::NavigationBar> barWithAnItem() {
    auto bar = ui::NavigationBar::create({0, 20, 375, 44});
    bar->setItems({std::make_shared<ui::NavigationItem>("Title")});
    return bar;
}

// Asks for the flag, the visibility and a running layer animation together. A false result does
// not say which one is missing, so the stopped cases check isHidden as well.
bool turning(const ui::ActivityIndicatorView& spinner) {
    return spinner.isAnimating() && !spinner.isHidden() && spinner.layer()->hasRunningAnimations();
}

TEST(ControlLooks, TheBarsSpinnerTurnsWhileTheNetworkActivityIndicatorIsOn) {
    dispatch::RunLoop::main();
    auto application = ui::Application::sharedApplication();
    application->setNetworkActivityIndicatorVisible(false);
    auto bar = barWithAnItem();
    const auto& spinner = bar->networkActivityIndicator();
    ASSERT_TRUE(spinner);
    EXPECT_FALSE(turning(*spinner));
    EXPECT_TRUE(spinner->isHidden());

    application->setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(turning(*spinner));
    // A bar made while the indicator is on shows it at once.
    EXPECT_TRUE(turning(*barWithAnItem()->networkActivityIndicator()));

    application->setNetworkActivityIndicatorVisible(false);
    EXPECT_FALSE(turning(*spinner));
    EXPECT_TRUE(spinner->isHidden());
    // The spinner sits in the status area above the bar.
    bar->layoutIfNeeded();
    // The bar's own top edge is y 0 in its coordinates, so a negative y lies above it.
    EXPECT_LT(spinner->convertPointToView({0, 0}, bar).y, 0);
}

TEST(ControlLooks, TheRefreshSpinnerTurnsOnlyWhileRefreshing) {
    auto control = ui::RefreshControl::create();
    EXPECT_FALSE(turning(*control->spinner()));
    control->beginRefreshing();
    EXPECT_TRUE(turning(*control->spinner()));
    control->endRefreshing();
    EXPECT_FALSE(turning(*control->spinner()));
    EXPECT_TRUE(control->spinner()->isHidden());
}

} // namespace
