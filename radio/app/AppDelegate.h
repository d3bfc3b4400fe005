#pragma once

#include "platform/ui/application/ApplicationDelegate.h"
#include "radio/app/ServiceClients.h"

#include <memory>

namespace radio {

/// The application delegate: starts the service clients at launch, registers for push notifications and
/// hands the push token and received pushes to the backend client.
class AppDelegate : public ui::ApplicationDelegate {
public:
    /// With the platform's service clients.
    AppDelegate();
    explicit AppDelegate(std::shared_ptr<ServiceClients> clients);

    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) override { window_ = std::move(window); }

    bool
    applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                             const std::optional<foundation::Dictionary>& options) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                     const foundation::Data& token) override;
    void
    applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application& application,
                                                                const foundation::ErrorPtr& error) override;
    void applicationDidReceiveRemoteNotification(ui::Application& application,
                                                 const foundation::Dictionary& payload) override;
    void applicationWillTerminate(ui::Application& application) override;
    /// The end of the responder chain: play, pause and stop act on the stream player itself.
    void remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) override;

    /// Whether the host has a working route to the network.
    bool isConnectedToNetwork() const;

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ServiceClients> clients_;
};

} // namespace radio
