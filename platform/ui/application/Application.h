#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RuntimeObject.h"
#include "platform/foundation/URL.h"
#include "platform/ui/application/Responder.h"
#include "platform/ui/application/UserNotificationSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ui {

class ApplicationDelegate;

enum class ApplicationState : std::int64_t { Active = 0, Inactive = 1, Background = 2 };

inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
/// Posted (sender: the application) when the network activity indicator goes on or off.
inline constexpr const char* kApplicationNetworkActivityIndicatorDidChangeNotification =
    "ZemoApplicationNetworkActivityIndicatorDidChangeNotification";
inline constexpr const char* kApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
/// Launch-options key whose value is the push payload the application was opened from.
inline constexpr const char* kApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";

/// Domain and code of the error push registration fails with: this desktop has no push service.
inline constexpr const char* kPushErrorDomain = "ZemoPushErrorDomain";
inline constexpr std::int64_t kPushServiceUnavailable = 1;

/// The process-wide application object: its state, remote-control events, the network activity indicator,
/// push registration and opening URLs in the desktop's handlers.
class Application : public Responder {
public:
    /// Made on first use. Tests may make their own, always owned by a shared_ptr (make_shared).
    static std::shared_ptr<Application> sharedApplication();
    Application();

    ApplicationState applicationState() const;
    /// Platform side: moves to `state`, telling the delegate and posting the became-active / will-resign
    /// notifications on the way. Main thread only.
    void setApplicationState(ApplicationState state);

    bool isNetworkActivityIndicatorVisible() const;
    void setNetworkActivityIndicatorVisible(bool visible); // main thread only

    void beginReceivingRemoteControlEvents();
    void endReceivingRemoteControlEvents();
    bool isReceivingRemoteControlEvents() const;
    /// Whether audio plays now, asked when the play/pause toggle comes: it becomes pause while audio
    /// plays, play otherwise (also when nothing answers).
    void setIsPlayingQuery(std::function<bool()> isPlaying);
    /// The one road of remote-control events (the desktop's media controls, the window's media keys),
    /// once the application receives them: the toggle resolved into play or pause, then the event to the
    /// first responder (the application itself when there is none), which hands it on along the chain.
    /// Main thread only.
    void sendRemoteControlEvent(RemoteControlEvent event);
    /// The delegate: the application's events end there.
    std::shared_ptr<Responder> nextResponder() const override;

    /// Hands a web or mail address (http, https, mailto) to `xdg-open`; false when the scheme is another
    /// one or the opener cannot be started.
    bool openURL(const foundation::URL& url);

    /// The delegate lives as long as the application holds it (for the whole process once launched).
    std::shared_ptr<ApplicationDelegate> delegate() const;
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);

    void registerUserNotificationSettings(const UserNotificationSettings& settings);
    std::optional<UserNotificationSettings> currentUserNotificationSettings() const;
    /// There is no push service on this desktop: the delegate's failure callback gets an error of
    /// kPushErrorDomain / kPushServiceUnavailable, later on the main queue.
    void registerForRemoteNotifications();

    /// Ends the main run loop (from any thread); ApplicationMain then tells the delegate the application
    /// will terminate and returns.
    void terminate();

private:
    mutable std::mutex mutex_;
    ApplicationState state_ = ApplicationState::Inactive;
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::optional<UserNotificationSettings> notificationSettings_;
    std::atomic<bool> networkActivityIndicatorVisible_{false};
    std::atomic<bool> receivingRemoteControlEvents_{false};
    std::function<bool()> isPlaying_;
};

/// Registers the application class ("UIApplication") with the class registry; idempotent.
void registerApplicationClasses();

} // namespace ui
