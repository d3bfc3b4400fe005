/*
 * Holds the process-wide application object and passes its events outward: state changes and push
 * failures go to the delegate, some changes also to the default notification center, and
 * remote-control events to the responder chain, whose last link after the application is the
 * delegate. One mutex guards the state, the delegate and the notification settings, and it is
 * released before a delegate or observer is called. Methods that pass the application on use
 * shared_from_this, so the object must be owned by a shared_ptr; otherwise they throw.
 */
#include "platform/ui/application/Application.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subprocess.h"
#include "platform/ui/application/ApplicationDelegate.h"

#include <cassert>
#include <cstdio>

namespace ui {

namespace {

// The match is exact, so an empty scheme is refused like any unlisted one.
bool isOpenableScheme(const std::string& scheme) {
    // Addresses can come from downloaded documents; other schemes could make the desktop run local files.
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

} // namespace

Application::Application() = default;

std::shared_ptr<Application> Application::sharedApplication() {
    // The static's initializer runs once even when several threads ask first, and it registers the
    // class before the instance exists.
    static std::shared_ptr<Application> shared = [] {
        registerApplicationClasses();
        return std::make_shared<Application>();
    }();
    return shared;
}

void registerApplicationClasses() {
    static std::once_flag registered;
    // sharedApplication registers too, so call_once turns a second registration into a no-op. The
    // factory returns the shared instance, so making a "UIApplication" by name does not create a
    // second application.
    std::call_once(registered, [] {
        // The application answers to the background-refresh query, as the platform's application does.
        foundation::ClassBuilder<Application>("UIApplication", "UIResponder",
                                              [] { return Application::sharedApplication(); })
            .selector("backgroundRefreshStatus")
            .selector("beginReceivingRemoteControlEvents")
            .selector("endReceivingRemoteControlEvents")
            .selector("openURL:")
            .selector("registerUserNotificationSettings:")
            .selector("registerForRemoteNotifications");
    });
}

ApplicationState Application::applicationState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// Active to Background gives will-resign-active, then did-enter-background; Background to Active
// gives will-enter-foreground, then did-become-active. Background to Inactive gives
// will-enter-foreground alone. Where there is a notification, the delegate hears first.
void Application::setApplicationState(ApplicationState state) {
    ApplicationState previous;
    {
        // The lock covers just the swap: delegate() below takes the same non-recursive mutex, and
        // callbacks may ask for applicationState(), which by then returns the new state.
        std::lock_guard lock(mutex_);
        previous = std::exchange(state_, state);
    }
    if (previous == state)
        return;
    auto delegate = this->delegate();
    // Observers name the application as sender; post the same pointer.
    auto self = std::static_pointer_cast<Application>(shared_from_this());
    auto& center = foundation::NotificationCenter::defaultCenter();
    if (previous == ApplicationState::Active) {
        if (delegate)
            delegate->applicationWillResignActive(*this);
        center.post(kApplicationWillResignActiveNotification, self);
    }
    if (state == ApplicationState::Background) {
        if (delegate)
            delegate->applicationDidEnterBackground(*this);
    }
    if (previous == ApplicationState::Background) {
        if (delegate)
            delegate->applicationWillEnterForeground(*this);
    }
    if (state == ApplicationState::Active) {
        if (delegate)
            delegate->applicationDidBecomeActive(*this);
        center.post(kApplicationDidBecomeActiveNotification, self);
    }
}

bool Application::isNetworkActivityIndicatorVisible() const {
    return networkActivityIndicatorVisible_.load();
}

void Application::setNetworkActivityIndicatorVisible(bool visible) {
    assert(dispatch::isMainThread() && "the network activity indicator is set on the main queue only");
    // The exchange yields the old value, so only a real change posts: setting true, true, false
    // posts twice. Calls are not counted; one false turns the indicator off however many times it
    // was set.
    if (networkActivityIndicatorVisible_.exchange(visible) != visible)
        foundation::NotificationCenter::defaultCenter().post(
            kApplicationNetworkActivityIndicatorDidChangeNotification, shared_from_this());
}

void Application::beginReceivingRemoteControlEvents() {
    receivingRemoteControlEvents_ = true;
}

void Application::endReceivingRemoteControlEvents() {
    receivingRemoteControlEvents_ = false;
}

bool Application::isReceivingRemoteControlEvents() const {
    return receivingRemoteControlEvents_.load();
}

void Application::setIsPlayingQuery(std::function<bool()> isPlaying) {
    isPlaying_ = std::move(isPlaying);
}

void Application::sendRemoteControlEvent(RemoteControlEvent event) {
    if (!isReceivingRemoteControlEvents())
        return;
    // The event is a by-value copy, so the toggle can be rewritten in place: 103 becomes 101 while
    // audio plays and 100 otherwise. An empty query is tested first because calling an empty
    // std::function throws. Other subtypes pass unchanged.
    if (event.subtype == RemoteControlEventSubtype::TogglePlayPause)
        event.subtype =
            isPlaying_ && isPlaying_() ? RemoteControlEventSubtype::Pause : RemoteControlEventSubtype::Play;
    std::shared_ptr<Responder> responder = firstResponder();
    // With no first responder the application starts the chain; its inherited handler forwards to
    // nextResponder, the delegate, and the event ends there if none is set.
    if (!responder)
        responder = std::static_pointer_cast<Application>(shared_from_this());
    responder->remoteControlReceivedWithEvent(event);
}

std::shared_ptr<Responder> Application::nextResponder() const {
    return delegate();
}

bool Application::openURL(const foundation::URL& url) {
    if (!isOpenableScheme(url.scheme()))
        return false;
    // A click that opens nothing says why, rather than leave the user waiting for a browser.
    std::optional<std::string> opener = foundation::findExecutableOnPath("xdg-open");
    if (!opener) {
        std::fprintf(stderr, "Cannot open %s: no browser opener (xdg-open, from xdg-utils) is installed.\n",
                     url.absoluteString().c_str());
        return false;
    }
    // The address travels as its own argument after the program name. True means that xdg-open
    // started, not that a page was shown.
    if (!foundation::spawnDetached(*opener, {"xdg-open", url.absoluteString()})) {
        std::fprintf(stderr, "Cannot open %s: xdg-open did not start.\n", url.absoluteString().c_str());
        return false;
    }
    return true;
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const {
    // The returned shared_ptr keeps the delegate alive through a caller's callback even if
    // setDelegate replaces it meanwhile.
    std::lock_guard lock(mutex_);
    return delegate_;
}

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void Application::registerUserNotificationSettings(const UserNotificationSettings& settings) {
    std::lock_guard lock(mutex_);
    notificationSettings_ = settings;
}

std::optional<UserNotificationSettings> Application::currentUserNotificationSettings() const {
    // Empty until settings are first registered; after that, a copy of the latest ones.
    std::lock_guard lock(mutex_);
    return notificationSettings_;
}

void Application::registerForRemoteNotifications() {
    auto self = std::static_pointer_cast<Application>(shared_from_this());
    // The block owns the application until it runs, and looks the delegate up only then, so a
    // delegate set after this call still gets the error.
    dispatch::mainQueue()->async([self] {
        auto error = foundation::Error::make(kPushErrorDomain, kPushServiceUnavailable,
                                             "This desktop has no push notification service.");
        if (auto delegate = self->delegate())
            delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(*self, error);
    });
}

void Application::terminate() {
    dispatch::RunLoop::main().stop();
}

} // namespace ui
