#include "platform/render/WindowHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "radio/app/RadioAppClasses.h"
#include "radio/screens/RadioScreensClasses.h"

int main(int argc, char** argv) {
    registerRadioAppClasses();
    registerRadioScreensClasses();
    // The storyboard's first scene is the first screen; no code makes a window or a root screen.
    ui::installStoryboardLaunchHook();
    render::WindowHost::install();
    return ui::ApplicationMain(argc, argv, "", "AppDelegate");
}
