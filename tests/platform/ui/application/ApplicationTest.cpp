/*
 * Checks how the application object passes things on: state changes to its delegate and observers,
 * remote-control events along the responder chain, a push-registration failure through the main
 * queue, and links to an external opener. A recording delegate and the observers write into one
 * list, so the order of calls and notifications can be compared. Some tests use the shared
 * application, which outlives them, and put back the settings they change; others create their
 * own. The opener is a separate program found through PATH, which the tests replace.
 */
#include "platform/ui/application/Application.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using test_support::ScopedEnvironment;

class RecordingDelegate : public ui::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    // Stays null until the registration failure arrives, which is what the push test waits for.
    foundation::ErrorPtr registrationError;

    void applicationWillResignActive(ui::Application&) override { calls.push_back("willResignActive"); }
    void applicationDidEnterBackground(ui::Application&) override { calls.push_back("didEnterBackground"); }
    void applicationWillEnterForeground(ui::Application&) override { calls.push_back("willEnterForeground"); }
    void applicationDidBecomeActive(ui::Application&) override { calls.push_back("didBecomeActive"); }
    void
    applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application&,
                                                                const foundation::ErrorPtr& error) override {
        registrationError = error;
    }
    void remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) override {
        // The subtype is written as its number, so Stop appears as "remote 102" and Pause as
        // "remote 101".
        calls.push_back("remote " + std::to_string(static_cast<int>(event.subtype)));
    }
};

/// A screen that takes the focus and notes each remote-control event before handing it on.
class FocusedScreen : public ui::ViewController {
public:
    std::vector<ui::RemoteControlEventSubtype> received;
    bool canBecomeFirstResponder() const override { return true; }
    void remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) override {
        received.push_back(event.subtype);
        // The base class passes the event to the next responder. Without this call it would end
        // here and the delegate would hear nothing.
        ViewController::remoteControlReceivedWithEvent(event);
    }
};

std::string makeTemporaryDirectory() {
    // mkdtemp writes the final name into the buffer it is given, hence a modifiable local string.
    std::string pattern = ::testing::TempDir() + "application-XXXXXX";
    return mkdtemp(pattern.data());
}

TEST(ApplicationTest, StateChangesTellTheDelegateAndPostTheNotifications) {
    // The expected list mixes delegate calls with "posted" entries from the observers, so it also
    // fixes which of the two comes first.
    struct Case {
        ui::ApplicationState from;
        ui::ApplicationState to;
        std::vector<std::string> calls;
    };
    // Going from Active to Background passes through resigning, which makes three entries. On the
    // way back, entering the foreground comes before becoming active. Setting the state it already
    // has produces nothing.
    const Case cases[] = {
        {ui::ApplicationState::Inactive,
         ui::ApplicationState::Active,
         {"didBecomeActive", "posted became-active"}},
        {ui::ApplicationState::Active,
         ui::ApplicationState::Inactive,
         {"willResignActive", "posted will-resign"}},
        {ui::ApplicationState::Active,
         ui::ApplicationState::Background,
         {"willResignActive", "posted will-resign", "didEnterBackground"}},
        {ui::ApplicationState::Background,
         ui::ApplicationState::Active,
         {"willEnterForeground", "didBecomeActive", "posted became-active"}},
        {ui::ApplicationState::Active, ui::ApplicationState::Active, {}},
    };
    for (const Case& c : cases) {
        auto application = std::make_shared<ui::Application>();
        // The starting state is set before the delegate and the observers are attached, so the
        // calls it causes stay out of the list.
        application->setApplicationState(c.from);
        auto delegate = std::make_shared<RecordingDelegate>();
        application->setDelegate(delegate);
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Naming the application as the sender limits the observer to this pass's object; the
        // applications of other passes do not add to the list.
        auto becameActive = center.addObserver(
            ui::kApplicationDidBecomeActiveNotification, application, nullptr,
            [&](const foundation::Notification&) { delegate->calls.push_back("posted became-active"); });
        auto willResign = center.addObserver(
            ui::kApplicationWillResignActiveNotification, application, nullptr,
            [&](const foundation::Notification&) { delegate->calls.push_back("posted will-resign"); });
        application->setApplicationState(c.to);
        // The list is compared without turning a run loop, so delegate calls and notifications
        // have to happen inside setApplicationState.
        EXPECT_EQ(delegate->calls, c.calls) << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
        EXPECT_EQ(application->applicationState(), c.to);
    }
}

TEST(ApplicationTest, FlagsAndTheBackgroundRefreshSelector) {
    auto application = ui::Application::sharedApplication();
    // The question is asked by selector name, as code would that looks for a feature before using
    // it.
    EXPECT_TRUE(application->respondsToSelector("backgroundRefreshStatus"));
    // The runtime name carries the UIKit prefix although the C++ type is ui::Application.
    EXPECT_EQ(application->className(), "UIApplication");

    application->beginReceivingRemoteControlEvents();
    EXPECT_TRUE(application->isReceivingRemoteControlEvents());
    application->endReceivingRemoteControlEvents();
    EXPECT_FALSE(application->isReceivingRemoteControlEvents());

    application->setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(application->isNetworkActivityIndicatorVisible());
    application->setNetworkActivityIndicatorVisible(false);
    EXPECT_FALSE(application->isNetworkActivityIndicatorVisible());
}

TEST(ApplicationTest, RemoteControlEventsGoFromTheFirstResponderAlongTheChainToTheDelegate) {
    using Subtype = ui::RemoteControlEventSubtype;
    auto application = ui::Application::sharedApplication();
    auto delegate = std::make_shared<RecordingDelegate>();
    // The shared application stays in use after this test, so its delegate is kept here and put
    // back at the end.
    const auto previousDelegate = application->delegate();
    application->setDelegate(delegate);
    application->beginReceivingRemoteControlEvents();

    // Nobody has the focus: the application takes the event, its delegate acts on it.
    application->sendRemoteControlEvent({Subtype::Stop});
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"remote 102"}));

    // A screen inside a navigation controller: the screen, its container, the application, the delegate.
    auto screen = std::make_shared<FocusedScreen>();
    // As the root of the navigation controller, the screen hands unhandled events to that
    // container and no longer straight to the application.
    auto navigation = ui::NavigationController::create(screen);
    // If the screen refused the focus, the events would bypass it and the checks below would say
    // nothing about the chain.
    ASSERT_TRUE(screen->becomeFirstResponder());
    // A toggle becomes Pause only when the query answers yes. With no query installed the
    // application counts as not playing, so the toggle becomes Play.
    const struct {
        const char* playing; // what the query answers; none: no query
        Subtype resolved;
    } toggles[] = {{nullptr, Subtype::Play}, {"no", Subtype::Play}, {"yes", Subtype::Pause}};
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.playing ? toggle.playing : "no query");
        if (toggle.playing)
            application->setIsPlayingQuery(
                [answer = std::string(toggle.playing)] { return answer == "yes"; });
        else
            application->setIsPlayingQuery({});
        // Both lists are emptied in each round, so every comparison covers a single event.
        delegate->calls.clear();
        screen->received.clear();
        application->sendRemoteControlEvent({Subtype::TogglePlayPause});
        // The screen already receives Play or Pause and not the toggle, so the choice is made
        // before the event enters the chain.
        EXPECT_EQ(screen->received, (std::vector<Subtype>{toggle.resolved}));
        // Exactly one entry shows that the event reaches the delegate once, although several
        // responders pass it along.
        EXPECT_EQ(delegate->calls,
                  (std::vector<std::string>{"remote " + std::to_string(static_cast<int>(toggle.resolved))}));
    }

    // Taken out of its container, a screen that still has the focus hands events to the application.
    navigation->setViewControllers({std::make_shared<ui::ViewController>()}, false);
    delegate->calls.clear();
    application->sendRemoteControlEvent({Subtype::Pause});
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"remote 101"}));

    delegate->calls.clear();
    application->endReceivingRemoteControlEvents();
    // The delegate is still set and the screen still has the focus; only the ended registration
    // holds this event back.
    application->sendRemoteControlEvent({Subtype::Play});
    EXPECT_TRUE(delegate->calls.empty()) << "not before the application asks for them";

    // Focus, query and delegate would otherwise carry over into later tests that use the shared
    // application.
    screen->resignFirstResponder();
    application->setIsPlayingQuery({});
    application->setDelegate(previousDelegate);
}

TEST(ApplicationTest, PushRegistrationFailsOnTheMainQueueWithAPlatformError) {
    auto application = std::make_shared<ui::Application>();
    auto delegate = std::make_shared<RecordingDelegate>();
    application->setDelegate(delegate);
    application->registerUserNotificationSettings(ui::UserNotificationSettings::settingsForTypes(7));
    // The call returns before the outcome is known. The delegate hears of the failure when the
    // main run loop turns, so the error is still null on the next line.
    application->registerForRemoteNotifications();
    EXPECT_FALSE(delegate->registrationError) << "the failure comes later, not inside the call";

    ASSERT_TRUE(
        dispatch::RunLoop::main().runUntil([&] { return delegate->registrationError != nullptr; }, 5));
    EXPECT_EQ(delegate->registrationError->domain(), ui::kPushErrorDomain);
    EXPECT_NE(delegate->registrationError->code(), 3010);
    EXPECT_EQ(delegate->registrationError->localizedDescription(),
              "This desktop has no push notification service.");
    // The user settings are kept even though the registration failed, and the mask 7 comes back
    // unchanged.
    ASSERT_TRUE(application->currentUserNotificationSettings());
    EXPECT_EQ(application->currentUserNotificationSettings()->types(), 7u);
    EXPECT_TRUE(application->currentUserNotificationSettings()->categories().empty());
}

TEST(ApplicationTest, OpenURLIsFalseAndSaysWhyWhenTheOpenerIsMissing) {
    // PATH names only a new, empty folder, so no opener is found even on a machine that has one.
    ScopedEnvironment path("PATH", makeTemporaryDirectory());
    auto url = foundation::URL::withString("https://www.zemo-wave.de");
    ASSERT_TRUE(url);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ui::Application::sharedApplication()->openURL(*url));
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "Cannot open https://www.zemo-wave.de: no browser opener (xdg-open, from xdg-utils) is installed.\n");
}

TEST(ApplicationTest, OpenURLHandsTheAddressToTheOpenerAsOneArgument) {
    std::string directory = makeTemporaryDirectory();
    std::string received = directory + "/received";
    {
        // The script records the number of its arguments and the first of them. Writing to a
        // temporary name and renaming it keeps the reader from seeing half a line, and the block
        // closes the script before it is run.
        std::ofstream script(directory + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received << ".tmp' && mv '" << received
               << ".tmp' '" << received << "'\n";
    }
    chmod((directory + "/xdg-open").c_str(), 0755);
    // The substitute opener is found first; the system folders remain for the mv inside the
    // script.
    ScopedEnvironment path("PATH", directory + ":/usr/bin:/bin");

    struct Case {
        const char* address;
        bool opened;
    };
    // A file address parses as a URL but is refused. The third address contains characters with a
    // meaning to a shell, which have to reach the opener unchanged.
    const Case cases[] = {
        {"https://example.org/a b?x=$(touch pwned)", false}, // no URL: has a space
        {"file:///etc/passwd", false},
        {"https://example.org/?q=$(id)&x=;ls", true},
        {"http://example.org/-x", true},
    };
    for (const Case& c : cases) {
        auto url = foundation::URL::withString(c.address);
        // Text that is no valid URL never gets as far as openURL, so the case must be one that
        // expects no opening.
        if (!url) {
            EXPECT_FALSE(c.opened) << c.address;
            continue;
        }
        // The result of the previous case would otherwise satisfy the polling loop at once.
        unlink(received.c_str());
        EXPECT_EQ(ui::Application::sharedApplication()->openURL(*url), c.opened) << c.address;
        if (!c.opened)
            continue;
        std::string text;
        // openURL may return before the opener has written its file, so up to 500 tries of 10 ms
        // follow, about five seconds.
        for (int attempt = 0; attempt < 500 && text.empty(); ++attempt) {
            std::ifstream file(received);
            // The script writes no line break; getline then returns everything up to the end of
            // the file.
            std::getline(file, text);
            if (text.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The leading 1 is the argument count: neither "&" nor ";" split the address, and "$(id)"
        // was not expanded.
        EXPECT_EQ(text, "1|" + url->absoluteString());
    }
}

} // namespace
