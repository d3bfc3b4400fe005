#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Application;
class Window;

/// What puts the application's window on a desktop display and feeds it input. ApplicationMain uses the
/// one installed with setApplicationWindowHost; without one the application runs headless.
class ApplicationWindowHost {
public:
    virtual ~ApplicationWindowHost() = default;

    /// Before anything launches: reaches the display. A message (one line) when there is none; then
    /// ApplicationMain says it on stderr and returns 2.
    virtual std::optional<std::string> connect() = 0;
    /// After the launch hook: shows the key window and takes over the main run loop's sleeping, input and
    /// painting. A message (one line) when it cannot; then ApplicationMain says it on stderr and ends
    /// the application.
    virtual std::optional<std::string> show(const std::shared_ptr<Window>& window,
                                            Application& application) = 0;
    /// After the main run loop ended, before the delegate hears that the application will terminate.
    virtual void close() = 0;
    /// Brings the shown window to the front of the desktop (restored when minimised).
    virtual void raise() = 0;
};

/// Installs the host ApplicationMain uses; empty makes it headless again.
void setApplicationWindowHost(std::shared_ptr<ApplicationWindowHost> host);
/// Whether the application gets a window (a host is installed) rather than running headless.
bool hasApplicationWindowHost();
/// Brings the application's window to the front; nothing when headless. Main thread only.
void raiseApplicationWindow();

} // namespace ui
