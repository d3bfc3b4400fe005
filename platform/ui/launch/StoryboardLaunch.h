#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/application/Application.h"

#include <string>

namespace ui {

/// Loads the initial scene of the storyboard `name` ("UIMainStoryboardFile" of the information
/// dictionary, else "Main"), puts it in a new window, hands the window to the application's delegate and
/// makes it key and visible, its first screen's view loaded. On error nothing is shown.
foundation::ErrorPtr showInitialStoryboardScene(Application& application, const std::string& name = {});
/// Makes ApplicationMain's launch hook call showInitialStoryboardScene; when the storyboard cannot be
/// wired it prints the error and ends the process with exit code 1 rather than start half-wired.
void installStoryboardLaunchHook(const std::string& name = {});

} // namespace ui
