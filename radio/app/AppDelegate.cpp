/*
 * Wires the application to its service clients, the media controls and push notifications. At
 * launch it starts the kits, connects the remote command centre, configures the backend and asks
 * for push registration; the outcome of that request arrives later in one of two callbacks. Media
 * control requests travel from the command centre through the application's responders and, if
 * they reach this delegate, act on the shared stream player. Remote-control events are switched on
 * at launch and off again at termination.
 */
#include "radio/app/AppDelegate.h"

#include "platform/media/RemoteCommandCenter.h"
#include "platform/media/StreamPlayer.h"
#include "platform/services/Reachability.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Responder.h"
#include "platform/ui/application/UserNotificationSettings.h"
#include "platform/ui/controls/NavigationBarAppearance.h"
#include "platform/ui/launch/ApplicationWindowHost.h"
#include "radio/app/Configuration.h"

#include <cstdio>

namespace radio {

namespace {

// The media controls' requests take the road of every remote-control event.
void sendToResponders(const media::RemoteControlEvent& event) {
    // Events of other types are dropped here, because their subtype would mean nothing as a
    // remote-control subtype.
    if (event.type != media::EventType::RemoteControl)
        return;
    // The subtype is carried over by its number, so both enumerations must give the same number to
    // the same command. A mismatch would still compile but trigger the wrong command.
    ui::Application::sharedApplication()->sendRemoteControlEvent(
        ui::RemoteControlEvent{static_cast<ui::RemoteControlEventSubtype>(event.subtype)});
}

// Absent options count as no notification, so a plain launch gives false.
bool carriesRemoteNotification(const std::optional<foundation::Dictionary>& options) {
    return options && options->contains(ui::kApplicationLaunchOptionsRemoteNotificationKey);
}

void printLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    // Stdout may be fully buffered when it is not a terminal; flushing makes each line appear at
    // once.
    std::fflush(stdout);
}

} // namespace

AppDelegate::AppDelegate() : AppDelegate(makeServiceClients()) {}

// The clients are used without a null check from launch onwards, so the pointer passed in must not
// be null.
AppDelegate::AppDelegate(std::shared_ptr<ServiceClients> clients) : clients_(std::move(clients)) {}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(
    ui::Application& application, const std::optional<foundation::Dictionary>& options) {
    clients_->startKits({kABTestingKit, kSocialNetworkKit, kCrashReporterKit});
    ui::Application::sharedApplication()->beginReceivingRemoteControlEvents();
    auto& commandCenter = media::RemoteCommandCenter::sharedCommandCenter();
    commandCenter.setEventHandler(sendToResponders);
    // Without a window host there is nothing to raise, and the command centre is left without a
    // raise handler.
    if (ui::hasApplicationWindowHost())
        commandCenter.setRaiseHandler(ui::raiseApplicationWindow);
    // The road of the window's close button.
    commandCenter.setQuitHandler([] { ui::Application::sharedApplication()->terminate(); });
    ui::NavigationBarAppearance::appearance().setBarStyle(ui::BarStyle::Black);
    clients_->startKits({kCrashReporterKit, kABTestingKit, kSocialNetworkKit});
    clients_->startABTesting(std::string(Configuration::abTestingToken), options);

    // The datastore is enabled before the backend is configured, and the first tracked opening
    // follows both; keep this order when adding backend calls.
    clients_->enableBackendLocalDatastore();
    clients_->configureBackend(std::string(Configuration::backendApplicationId),
                               std::string(Configuration::backendClientKey));
    clients_->trackAppOpenedWithLaunchOptions(options);

    if (application.applicationState() != ui::ApplicationState::Background) {
        bool applicationKnowsBackgroundRefresh = application.respondsToSelector("backgroundRefreshStatus");
        bool delegateFetchesInBackground =
            respondsToSelector("application:didReceiveRemoteNotification:fetchCompletionHandler:");
        if (!applicationKnowsBackgroundRefresh || !delegateFetchesInBackground ||
            carriesRemoteNotification(options))
            clients_->trackAppOpenedWithLaunchOptions(options);
    }

    auto settings = ui::UserNotificationSettings::settingsForTypes(
        ui::UserNotificationTypeAlert | ui::UserNotificationTypeBadge | ui::UserNotificationTypeSound);
    application.registerUserNotificationSettings(settings);
    // Returns before the outcome is known: success hands a token to the first callback below,
    // failure an error to the second.
    application.registerForRemoteNotifications();
    return true;
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    ui::Application& /*application*/, const foundation::Data& token) {
    clients_->saveInstallationDeviceToken(token);
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(
    ui::Application& /*application*/, const foundation::ErrorPtr& error) {
    // Code 3010 gets a message of its own and returns early. A null error fails this test and
    // falls through to the general line, which then ends in "(null)".
    if (error && error->code() == 3010) {
        printLine("Push notifications are not supported in the iOS Simulator.");
        return;
    }
    printLine("application:didFailToRegisterForRemoteNotificationsWithError: " +
              (error ? error->localizedDescription() : std::string("(null)")));
}

void AppDelegate::applicationDidReceiveRemoteNotification(ui::Application& application,
                                                          const foundation::Dictionary& payload) {
    clients_->handlePush(payload);
    // Each push is handed to the backend, but it counts as an opening only while the application
    // is inactive, as when the user comes in through a notification. A push received in the active
    // or background state is handled without being counted.
    if (application.applicationState() == ui::ApplicationState::Inactive)
        clients_->trackAppOpenedWithRemoteNotificationPayload(payload);
}

void AppDelegate::applicationWillTerminate(ui::Application& /*application*/) {
    ui::Application::sharedApplication()->endReceivingRemoteControlEvents();
}

void AppDelegate::remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) {
    // Whatever screen shows, the stream obeys.
    const auto player = media::StreamPlayer::shared();
    switch (event.subtype) {
    case ui::RemoteControlEventSubtype::Play:
        player->play();
        break;
    case ui::RemoteControlEventSubtype::Pause:
        player->pause();
        break;
    case ui::RemoteControlEventSubtype::Stop:
        player->stop();
        break;
    // Subtypes other than these three leave the stream untouched.
    default:
        break;
    }
}

bool AppDelegate::isConnectedToNetwork() const {
    return services::isConnectedToNetwork();
}

} // namespace radio
