#pragma once

#include "platform/ui/application/Application.h"

#include <functional>
#include <string>

namespace ui {

/// Runs after the delegate's launch handler and before the main run loop starts: the place where the
/// window layer loads the storyboard and shows the first screen. Empty by default (headless).
using ApplicationLaunchHook = std::function<void(Application& application)>;
void setApplicationLaunchHook(ApplicationLaunchHook hook);

/// The process's main: makes the delegate of class `delegateClassName` through the class registry, runs its
/// launch handler (no launch options), the launch hook, shows the key window through the window host (see
/// ApplicationWindowHost.h; none: headless), then the main run loop until terminate(), SIGINT, SIGTERM or
/// the window's closing, and then the delegate's will-terminate callback. `principalClassName` empty or
/// "UIApplication" selects the shared application. Returns 0, 1 with a line on stderr when a class cannot
/// be made or the window cannot be shown, or 2 with the host's line on stderr when there is no display.
int ApplicationMain(int argc, char** argv, const std::string& principalClassName,
                    const std::string& delegateClassName);

} // namespace ui
