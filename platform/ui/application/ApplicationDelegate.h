#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RuntimeObject.h"
#include "platform/ui/application/Responder.h"

#include <memory>
#include <optional>

namespace ui {

class Application;
class Window;

/// What the application tells its delegate; every callback does nothing unless overridden.
/// Called on the main thread. The delegate is the last responder, behind the application.
class ApplicationDelegate : public Responder {
public:
    ~ApplicationDelegate() override = default;

    /// The application's window, set by the window layer when it loads the storyboard.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<Window> /*window*/) {}

    virtual bool
    applicationDidFinishLaunchingWithOptions(Application& /*application*/,
                                             const std::optional<foundation::Dictionary>& /*options*/) {
        return true;
    }
    virtual void
    applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application& /*application*/,
                                                                const foundation::Data& /*token*/) {}
    virtual void
    applicationDidFailToRegisterForRemoteNotificationsWithError(Application& /*application*/,
                                                                const foundation::ErrorPtr& /*error*/) {}
    virtual void applicationDidReceiveRemoteNotification(Application& /*application*/,
                                                         const foundation::Dictionary& /*payload*/) {}
    virtual void applicationWillResignActive(Application& /*application*/) {}
    virtual void applicationDidEnterBackground(Application& /*application*/) {}
    virtual void applicationWillEnterForeground(Application& /*application*/) {}
    virtual void applicationDidBecomeActive(Application& /*application*/) {}
    virtual void applicationWillTerminate(Application& /*application*/) {}

protected:
    ApplicationDelegate() = default;
};

} // namespace ui
