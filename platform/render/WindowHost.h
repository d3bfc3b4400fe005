#pragma once

#include "platform/dispatch/RunLoop.h"
#include "platform/render/Window.h"
#include "platform/ui/input/InputRouter.h"
#include "platform/ui/launch/ApplicationWindowHost.h"

#include <memory>
#include <optional>
#include <string>

namespace render {

/// Shows the application's key window on the desktop for ApplicationMain: the main run loop sleeps in
/// the window's event queue, each turn hands the window's events to an input router, and the display
/// link paints into the window whenever the layer tree changed or animates (never while idle).
class WindowHost final : public ui::ApplicationWindowHost, public std::enable_shared_from_this<WindowHost> {
public:
    /// Makes ApplicationMain open the window (the player's main calls this; tests stay headless).
    static std::shared_ptr<WindowHost> install();
    /// The information dictionary's display name, else "ZEMO Wave".
    static std::string windowTitle();

    WindowHost() = default;
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    std::optional<std::string> connect() override;
    std::optional<std::string> show(const std::shared_ptr<ui::Window>& window,
                                    ui::Application& application) override;
    void close() override;
    void raise() override;

    /// The open window; none before show and after close.
    Window* window() const { return window_.get(); }
    ui::InputRouter* inputRouter() const { return router_.get(); }

private:
    void handleWindowEvents();

    bool connected_ = false;
    std::unique_ptr<Window> window_;
    // After the window: it goes first, while the window its text input switch names still exists.
    std::unique_ptr<ui::InputRouter> router_;
    std::optional<dispatch::RunLoop::ObserverId> observer_;
};

} // namespace render
