#include "platform/dispatch/Queue.h"
#include "platform/media/MprisService.h"
#include "platform/media/MpvLibrary.h"
#include "platform/render/WindowHost.h"
#include "platform/services/InstanceLock.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/launch/ApplicationMain.h"
#include "platform/ui/launch/ApplicationWindowHost.h"
#include "platform/ui/launch/StoryboardLaunch.h"
#include "radio/app/RadioAppClasses.h"
#include "radio/screens/RadioScreensClasses.h"

#include <cstdio>

int main(int argc, char** argv) {
    // One player per session, as on the phone: a second launch shows the first one instead. The bus
    // finds the first player; without a bus, the lock in the user's runtime folder does.
    constexpr const char* kRaised = "ZEMO Wave is already running: its window has been brought to the front.";
    if (media::MprisService::raiseRunningPlayer()) {
        std::puts(kRaised);
        return 0;
    }
    services::InstanceLock instance(services::InstanceLock::runtimeFolder());
    switch (instance.claim(ui::raiseApplicationWindow)) {
    case services::InstanceLock::Claim::Raised:
        std::puts(kRaised);
        return 0;
    case services::InstanceLock::Claim::HeldElsewhere:
        std::puts("ZEMO Wave is already running, but did not answer the request to come to the front.");
        return 0;
    case services::InstanceLock::Claim::Taken:
    case services::InstanceLock::Claim::Unavailable:
        break;
    }
    registerRadioAppClasses();
    registerRadioScreensClasses();
    // The storyboard's first scene is the first screen; no code makes a window or a root screen.
    ui::installStoryboardLaunchHook();
    render::WindowHost::install();
    // The media library loads once the first frame is up (it is painted at the end of the loop's first
    // turn; a block posted from that turn runs in the next), out of the way of the window's own loading.
    dispatch::mainQueue()->async(
        [] { dispatch::mainQueue()->async([] { media::MpvLibrary::loadInBackground(); }); });
    return ui::ApplicationMain(argc, argv, "", "AppDelegate");
}
