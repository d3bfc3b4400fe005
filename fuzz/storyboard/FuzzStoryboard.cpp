// Any bytes as a storyboard document: a clear error, or scenes that load and wire without crashing.
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "platform/ui/storyboard/UIKitControllerClasses.h"
#include "platform/ui/views/Label.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace {

// Storyboard documents are wired into this controller, so the registry needs something to write to
// for each registered name. Both outlets are held weakly: a document may connect a controller to
// itself or to an object that owns it, and a strong field would then form an ownership cycle that
// is never freed.
class FuzzController : public ui::ViewController {
public:
    std::weak_ptr<ui::Label> label;
    std::weak_ptr<foundation::RuntimeObject> other;
    std::string text;
    int taps = 0;
};

void registerFuzzClasses() {
    // The fuzzer calls the entry point many times in one process, so the registration is run once
    // and kept for later inputs.
    static std::once_flag registered;
    std::call_once(registered, [] {
        // The platform's classes go in first because FuzzController names "UIViewController" as
        // its parent.
        ui::registerUIKitControllerClasses();
        foundation::ClassBuilder<FuzzController>("FuzzController", "UIViewController")
            .property<std::string>(
                "text", [](FuzzController& controller, const std::string& text) { controller.text = text; },
                [](const FuzzController& controller) { return controller.text; })
            .outlet<ui::Label>("label",
                               [](FuzzController& controller, const std::shared_ptr<ui::Label>& label) {
                                   controller.label = label;
                               })
            .outlet<foundation::RuntimeObject>(
                "other", [](FuzzController& controller,
                            const foundation::RuntimeObjectPtr& other) { controller.other = other; })
            .method("tap:", [](FuzzController& controller, const foundation::RuntimeObjectPtr&) {
                ++controller.taps;
            });
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    registerFuzzClasses();
    foundation::ErrorPtr error;
    auto storyboard = ui::Storyboard::storyboardWithData({data, size}, "Fuzz.storyboard", &error);
    // A refused document is an expected outcome and ends the run normally, so only a crash or a
    // sanitizer report counts as a finding.
    if (!storyboard)
        return 0;
    auto controller = storyboard->instantiateInitialViewController(&error);
    if (!controller)
        return 0;
    // The initial controller may be a navigation controller, so the controller on top of its stack
    // has its view loaded as well. An empty stack gives null and is skipped.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        if (auto top = navigation->topViewController())
            top->loadViewIfNeeded();
    }
    controller->loadViewIfNeeded();
    return 0;
}
