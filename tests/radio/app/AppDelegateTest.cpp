#include "radio/app/AppDelegate.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/NavigationBarAppearance.h"
#include "radio/app/Configuration.h"
#include "radio/app/RadioAppClasses.h"

#include <gtest/gtest.h>

namespace {

// Keeps absent and empty options apart: no dictionary gives "none", an empty one gives "{}". Only
// key names are written, so the push payload below reads "{aps}" whatever it contains.
std::string describe(const std::optional<foundation::Dictionary>& options) {
    if (!options)
        return "none";
    std::string keys;
    for (const auto& [key, value] : *options)
        keys += (keys.empty() ? "" : ",") + key;
    return "{" + keys + "}";
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

/// Records every call of the delegate into the service clients, with its arguments.
class RecordingClients : public radio::ServiceClients {
public:
    // One list for all methods, so the order between different services can be checked too.
    std::vector<std::string> calls;
    // Full copies of the launch options, because the strings in calls hold just their keys and
    // could not show a changed value.
    std::vector<std::optional<foundation::Dictionary>> openedOptions;

    void startKits(const std::vector<std::string>& kits) override {
        calls.push_back("kits(" + joined(kits) + ")");
    }
    void startABTesting(const std::string& token,
                        const std::optional<foundation::Dictionary>& options) override {
        calls.push_back("abTesting(" + token + "," + describe(options) + ")");
    }
    void enableBackendLocalDatastore() override { calls.push_back("localDatastore"); }
    void configureBackend(const std::string& applicationId, const std::string& clientKey) override {
        calls.push_back("configure(" + applicationId + "," + clientKey + ")");
    }
    void trackAppOpenedWithLaunchOptions(const std::optional<foundation::Dictionary>& options) override {
        calls.push_back("appOpened(" + describe(options) + ")");
        openedOptions.push_back(options);
    }
    // Leaves openedOptions alone, so its size counts launch records and not those caused by a
    // push.
    void trackAppOpenedWithRemoteNotificationPayload(const foundation::Dictionary& payload) override {
        calls.push_back("appOpenedFromPush(" + describe(payload) + ")");
    }
    void saveInstallationDeviceToken(const foundation::Data& token) override {
        // Records the length only; the bytes of the token are not compared.
        calls.push_back("saveDeviceToken(" + std::to_string(token.size()) + " bytes)");
    }
    void handlePush(const foundation::Dictionary& payload) override {
        calls.push_back("handlePush(" + describe(payload) + ")");
    }
};

const foundation::Dictionary kPayload{{"aps", foundation::Dictionary{{"alert", "Live now"}}}};

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test, so registration has to tolerate being repeated in one process.
        registerRadioAppClasses();
        // Inactive is the starting point the launch sequence test relies on: its two opened
        // records depend on this state.
        application->setApplicationState(ui::ApplicationState::Inactive);
        application->endReceivingRemoteControlEvents();
        // Launching sets the shared bar style, so a value left by an earlier test could otherwise
        // satisfy the check for black.
        ui::NavigationBarAppearance::appearance().reset();
    }
    void TearDown() override {
        // Drains the push-registration failure so it does not print into the next test.
        application->setDelegate(nullptr);
        // The delegate is cleared before this runs, so a failure arriving now finds nobody to
        // print it.
        dispatch::RunLoop::main().runFor(0.01);
    }

    // Taken from the configuration, as are the values in configure(), so the expected strings
    // follow it when it changes.
    std::string token() const { return std::string(Configuration::abTestingToken); }
    std::string configure() const {
        return "configure(" + std::string(Configuration::backendApplicationId) + "," +
               std::string(Configuration::backendClientKey) + ")";
    }

    // The one shared instance: state, settings and delegate set on it carry over into the next
    // test unless they are reset.
    std::shared_ptr<ui::Application> application = ui::Application::sharedApplication();
    std::shared_ptr<RecordingClients> clients = std::make_shared<RecordingClients>();
    // Shares the recorder with the fixture, so what the delegate calls can be read from clients.
    std::shared_ptr<radio::AppDelegate> delegate = std::make_shared<radio::AppDelegate>(clients);
};

TEST_F(AppDelegateTest, LaunchWithoutOptionsRunsTheSequenceInOrder) {
    EXPECT_TRUE(delegate->applicationDidFinishLaunchingWithOptions(*application, std::nullopt));
    // Repeats are part of the expectation: the kits are started twice, in different orders, and
    // the opening is recorded twice because the application is inactive. The backend is configured
    // after the local datastore is enabled and before the first opening is recorded.
    EXPECT_EQ(clients->calls, (std::vector<std::string>{
                                  "kits(ABTesting,SocialNetwork,CrashReporter)",
                                  "kits(CrashReporter,ABTesting,SocialNetwork)",
                                  "abTesting(" + token() + ",none)",
                                  "localDatastore",
                                  configure(),
                                  "appOpened(none)",
                                  "appOpened(none)",
                              }));
    EXPECT_TRUE(application->isReceivingRemoteControlEvents());
    EXPECT_EQ(ui::NavigationBarAppearance::appearance().barStyle(), ui::BarStyle::Black);
    ASSERT_TRUE(application->currentUserNotificationSettings());
    EXPECT_EQ(application->currentUserNotificationSettings()->types(), 7u);
    // The request made at launch carries notification types but no categories.
    EXPECT_TRUE(application->currentUserNotificationSettings()->categories().empty());
}

TEST_F(AppDelegateTest, AppOpenedRecordsDependOnTheLaunchState) {
    const foundation::Dictionary pushOptions{{ui::kApplicationLaunchOptionsRemoteNotificationKey, kPayload}};
    struct Case {
        ui::ApplicationState state;
        std::optional<foundation::Dictionary> options;
        std::size_t records;
    };
    // The application state alone decides the count: two records when inactive or active, one in
    // the background, with or without a push among the options.
    const Case cases[] = {
        {ui::ApplicationState::Inactive, std::nullopt, 2},
        {ui::ApplicationState::Inactive, pushOptions, 2},
        {ui::ApplicationState::Active, pushOptions, 2},
        {ui::ApplicationState::Background, std::nullopt, 1},
        {ui::ApplicationState::Background, pushOptions, 1},
    };
    for (const Case& c : cases) {
        // A recorder and delegate of its own for each case let the counts and the index used below
        // start from zero.
        auto recording = std::make_shared<RecordingClients>();
        radio::AppDelegate launching(recording);
        application->setApplicationState(c.state);
        // Sets the types to 0 first, so the 7 found after launch must come from this launch and
        // not from the previous case.
        application->registerUserNotificationSettings(ui::UserNotificationSettings::settingsForTypes(0));

        launching.applicationDidFinishLaunchingWithOptions(*application, c.options);

        std::string label = std::to_string(static_cast<int>(c.state)) + " " + describe(c.options);
        // Asserted with its label before the loop, since a loop over an empty list would pass
        // without checking anything.
        ASSERT_EQ(recording->openedOptions.size(), c.records) << label;
        for (const auto& options : recording->openedOptions)
            EXPECT_EQ(options, c.options) << label;
        // Index 2 follows the two kit starts; the launch options must reach this service as well
        // as the opened records.
        EXPECT_EQ(recording->calls[2], "abTesting(" + token() + "," + describe(c.options) + ")") << label;
        EXPECT_EQ(application->currentUserNotificationSettings()->types(), 7u) << label;
    }
}

TEST_F(AppDelegateTest, PushRegistrationFailureIsPrintedOnTheMainQueue) {
    // Here the failure has to travel through the application object, which needs to know its
    // delegate; the other tests call the delegate directly.
    application->setDelegate(delegate);
    ::testing::internal::CaptureStdout();
    delegate->applicationDidFinishLaunchingWithOptions(*application, std::nullopt);
    // The failure arrives on a later turn of the main loop, so the captured output must not be
    // read before pumping.
    dispatch::RunLoop::main().runFor(0.05);
    EXPECT_EQ(
        ::testing::internal::GetCapturedStdout(),
        "application:didFailToRegisterForRemoteNotificationsWithError: This desktop has no push notification "
        "service.\n");
}

TEST_F(AppDelegateTest, FailureLines) {
    struct Case {
        foundation::ErrorPtr error;
        std::string line;
    };
    // Both errors share a domain. The one with code 3010 prints a fixed line and ignores its own
    // description, while the other has its description appended to the callback's name.
    const Case cases[] = {
        {foundation::Error::make("SomeDomain", 3010,
                                 "remote notifications are not supported in the simulator"),
         "Push notifications are not supported in the iOS Simulator.\n"},
        {foundation::Error::make("SomeDomain", 3000, "no valid entitlement"),
         "application:didFailToRegisterForRemoteNotificationsWithError: no valid entitlement\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(*application, c.error);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    }
    // Failures are printed and never passed on to the service clients.
    EXPECT_TRUE(clients->calls.empty());
}

TEST_F(AppDelegateTest, PushesGoToTheHandlerAndCountAsOpenedOnlyWhenInactive) {
    struct Case {
        ui::ApplicationState state;
        std::vector<std::string> calls;
    };
    // The handler gets the payload in all three states; only the inactive one adds an opened
    // record, and that comes after the handler.
    const Case cases[] = {
        {ui::ApplicationState::Active, {"handlePush({aps})"}},
        {ui::ApplicationState::Background, {"handlePush({aps})"}},
        {ui::ApplicationState::Inactive, {"handlePush({aps})", "appOpenedFromPush({aps})"}},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the cases, so calls from the previous one have to go first.
        clients->calls.clear();
        application->setApplicationState(c.state);
        delegate->applicationDidReceiveRemoteNotification(*application, kPayload);
        EXPECT_EQ(clients->calls, c.calls) << static_cast<int>(c.state);
    }
}

TEST_F(AppDelegateTest, TheDeviceTokenGoesToTheInstallation) {
    delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*application,
                                                                          foundation::Data(32, 0xab));
    EXPECT_EQ(clients->calls, (std::vector<std::string>{"saveDeviceToken(32 bytes)"}));
}

TEST_F(AppDelegateTest, TerminationEndsRemoteControlEvents) {
    delegate->applicationDidFinishLaunchingWithOptions(*application, std::nullopt);
    // SetUp() switched remote control events off, so this shows that launching turned them on;
    // without it the final check could pass even if termination did nothing.
    ASSERT_TRUE(application->isReceivingRemoteControlEvents());
    delegate->applicationWillTerminate(*application);
    EXPECT_FALSE(application->isReceivingRemoteControlEvents());
}

TEST_F(AppDelegateTest, TheRuntimeKnowsTheDelegateButNotTheFetchVariant) {
    foundation::ErrorPtr error;
    // Creates the delegate from its class name, which works because SetUp() registered the
    // classes.
    auto made = foundation::ClassRegistry::shared().create("AppDelegate", &error);
    // The cast yields null for a failed creation as well as for a wrong class, and the message
    // adds the registry's error when there is one.
    ASSERT_TRUE(std::dynamic_pointer_cast<radio::AppDelegate>(made))
        << (error ? error->localizedDescription() : "");
    EXPECT_EQ(made->className(), "AppDelegate");
    // The static cast relies on the dynamic one asserted above. A newly made delegate has no
    // window until one is set.
    EXPECT_FALSE(std::static_pointer_cast<radio::AppDelegate>(made)->window());
    // Selectors are spelled in the Objective-C way, with a colon after each part that takes an
    // argument, so a missing colon would name a different method.
    for (const char* selector : {"window", "setWindow:", "application:didFinishLaunchingWithOptions:",
                                 "application:didReceiveRemoteNotification:", "applicationWillTerminate:",
                                 "isConnectedToNetwork", "init"})
        EXPECT_TRUE(made->respondsToSelector(selector)) << selector;
    // In UIKit a delegate that answers to this selector gets its pushes through it instead of the
    // plain variant, so claiming support would send them past the method tested above.
    EXPECT_FALSE(
        made->respondsToSelector("application:didReceiveRemoteNotification:fetchCompletionHandler:"));
}

} // namespace
