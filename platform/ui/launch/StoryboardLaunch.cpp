#include "platform/ui/launch/StoryboardLaunch.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/launch/ApplicationMain.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "platform/ui/storyboard/UIKitControllerClasses.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

std::string mainStoryboardName() {
    auto name = foundation::Bundle::mainBundle().objectForInfoDictionaryKey("UIMainStoryboardFile");
    if (name && name->string() && !name->string()->empty())
        return *name->string();
    return "Main";
}

/// Loads the views of the first screen (the top of a navigation controller before the controller
/// itself), so a scene that cannot be wired is found before anything is shown.
foundation::ErrorPtr loadFirstViews(const ViewControllerPtr& controller) {
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) {
        if (auto top = navigation->topViewController()) {
            if (foundation::ErrorPtr error = top->loadViewIfNeeded())
                return error;
        }
    }
    return controller->loadViewIfNeeded();
}

} // namespace

foundation::ErrorPtr showInitialStoryboardScene(Application& application, const std::string& name) {
    registerUIKitControllerClasses();
    foundation::ErrorPtr error;
    auto storyboard =
        Storyboard::storyboardWithName(name.empty() ? mainStoryboardName() : name, nullptr, &error);
    if (!storyboard)
        return error;
    ViewControllerPtr controller = storyboard->instantiateInitialViewController(&error);
    if (!controller)
        return error;
    if ((error = loadFirstViews(controller)))
        return error;
    // The application's window lives as long as the process.
    static std::shared_ptr<Window> applicationWindow;
    applicationWindow = Window::create();
    applicationWindow->setRootViewController(controller);
    if (auto delegate = application.delegate())
        delegate->setWindow(applicationWindow);
    applicationWindow->makeKeyAndVisible();
    return nullptr;
}

void installStoryboardLaunchHook(const std::string& name) {
    setApplicationLaunchHook([name](Application& application) {
        if (foundation::ErrorPtr error = showInitialStoryboardScene(application, name)) {
            std::fprintf(stderr, "%s\n", error->localizedDescription().c_str());
            std::fflush(stdout);
            std::fflush(stderr);
            // The hook cannot make ApplicationMain return; end here rather than run half-wired.
            std::_Exit(1);
        }
    });
}

} // namespace ui
