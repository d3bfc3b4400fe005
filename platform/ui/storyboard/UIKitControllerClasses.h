#pragma once

namespace ui {

/// Registers the views (registerUIKitClasses), the application and "UIResponder", "UIViewController",
/// "UINavigationController", "UINavigationBar", "UIBarButtonItem", "UIWindow", "UIAlertView",
/// "MFMailComposeViewController" and "UIStoryboardSegue" with the class registry. Idempotent.
void registerUIKitControllerClasses();

} // namespace ui
