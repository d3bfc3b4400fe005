/*
 * Loads the "InfoDetail" screen from the storyboard with hand-made stations and compares its
 * labels, website button and logo with what is expected. The station is set first and the view
 * loaded after it, since loading is what fills the screen. Further tests cover the end of a logo
 * download when the screen is released, a screen without a station, and the okay button.
 */
#include "radio/screens/InfoDetailViewController.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "platform/ui/views/ImageNamed.h"
#include "tests/radio/screens/ScreensTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Returns null after noting a failure, so callers have to check the result. EXPECT is used because
// ASSERT works only in functions that return void.
std::shared_ptr<InfoDetailViewController> detailShowing(const RadioStationPtr& station) {
    auto storyboard = ui::Storyboard::storyboardWithName("Main");
    EXPECT_TRUE(storyboard);
    if (!storyboard)
        return nullptr;
    auto detail = std::dynamic_pointer_cast<InfoDetailViewController>(
        storyboard->instantiateViewControllerWithIdentifier("InfoDetail"));
    EXPECT_TRUE(detail);
    if (!detail)
        return nullptr;
    detail->currentStation = station;
    // Null means that the view loaded without an error.
    EXPECT_EQ(detail->loadViewIfNeeded(), nullptr);
    return detail;
}

TEST(InfoDetail, ShowsTheStationsTexts) {
    struct Case {
        const char* name;
        std::string url;
        std::string longDesc;
        bool websiteEnabled;
        std::string websiteTitle;
        std::string longText;
    };
    const Case cases[] = {
        {"everything", "https://example.org/", "Long text", true, "Website", "Long text"},
        {"no website", "", "Long text", false, "", "Long text"},
        {"blanks count as a website", "   ", "Long text", true, "Website", "Long text"},
        {"no long description", "https://example.org/", "", true, "Website", "ZEMO-Wave. Music on demmand."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are name, stream, image, short text, long text and website; the other
        // tests here leave the website out.
        auto detail =
            detailShowing(std::make_shared<RadioStation>("Name", "", "", "Short", c.longDesc, c.url));
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->stationNameLabel.lock()->text(), "Name");
        EXPECT_EQ(detail->stationDescLabel.lock()->text(), "Short");
        auto website = detail->urlLabel.lock();
        EXPECT_EQ(website->isEnabled(), c.websiteEnabled);
        // A disabled button also loses its title, so it is expected to be empty.
        EXPECT_EQ(website->titleLabel()->text(), c.websiteTitle);
        EXPECT_EQ(detail->stationLongDescTextView.lock()->text(), c.longText);
    }
}

TEST(InfoDetail, LogoTextsFollowTheArtworkRule) {
    struct Case {
        const char* name;
        std::string logo;
        graphics::ImagePtr image;
    };
    // Text containing "https" is taken as an address, other text as the name of a resource. So the
    // plain http address is looked up by name, nothing is found and the image becomes null, while
    // "no https here" counts as an address but forms no URL.
    const Case cases[] = {
        {"empty", "", ui::imageNamed("stationImage")},
        {"resource name", "albumArt", ui::imageNamed("albumArt")},
        {"plain http is a name", "http://127.0.0.1:9/logo.png", nullptr},
        // The storyboard's image stays when no address can be made.
        {"https without an address", "no https here", ui::imageNamed("stationImage")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = detailShowing(std::make_shared<RadioStation>("Name", "", c.logo, "", ""));
        ASSERT_TRUE(detail);
        auto logo = detail->stationImageView.lock();
        EXPECT_EQ(logo->image(), c.image);
        // None of these texts leads to a request, not even the one taken as an address.
        EXPECT_FALSE(detail->downloadTask);
        EXPECT_FLOAT_EQ(logo->layer()->shadowOpacity(), 0.4f);
    }
}

TEST(InfoDetail, GoingAwayCancelsTheLogoDownload) {
    const std::string address = screens_test::server().url("/logo/stall");
    // Declared outside the block so that the task's state can still be read once the screen is
    // gone.
    std::shared_ptr<net::URLSessionDownloadTask> task;
    std::weak_ptr<InfoDetailViewController> gone;
    {
        auto detail = detailShowing(std::make_shared<RadioStation>("Name", "", address, "", ""));
        ASSERT_TRUE(detail);
        task = detail->downloadTask;
        ASSERT_TRUE(task);
        // Let the request reach the server, which holds it.
        dispatch::RunLoop::main().runFor(0.3);
        EXPECT_EQ(task->state(), net::URLSessionTaskState::Running);
        gone = detail;
    }
    // `detail` was the last owner, so leaving the block destroyed the screen; a leftover
    // reference, such as one held by a download callback, would show here.
    EXPECT_FALSE(gone.lock());
    // Leaves open whether the task is still cancelling or already completed.
    EXPECT_NE(task->state(), net::URLSessionTaskState::Running);
}

TEST(InfoDetail, WithoutAStationItShowsTheStoryboardAndDoesNotFail) {
    auto detail = detailShowing(nullptr);
    ASSERT_TRUE(detail);
    // The handler has no station to take a website from and must simply return.
    detail->urlLabelClick(nullptr);
    EXPECT_EQ(detail->stationImageView.lock()->image(), ui::imageNamed("stationImage"));
}

TEST(InfoDetail, OkayPopsBackToTheScreenBelow) {
    auto below = std::make_shared<ui::ViewController>();
    auto navigation = ui::NavigationController::create(below);
    navigation->view();
    auto detail = detailShowing(std::make_shared<RadioStation>("Name", "", "", "", ""));
    ASSERT_TRUE(detail);
    // Not animated, so the new top screen can be checked on the next line.
    navigation->pushViewController(detail, false);
    ASSERT_EQ(navigation->topViewController(), detail);
    // Calls the action by its name through the class registry, so the registration is tested too;
    // null means no error.
    ASSERT_EQ(foundation::ClassRegistry::shared().perform(*detail, "okayButtonPressed:", nullptr), nullptr);
    EXPECT_TRUE(screens_test::waitForStackDepth(*navigation, 1));
    EXPECT_EQ(navigation->topViewController(), below);
}

} // namespace
