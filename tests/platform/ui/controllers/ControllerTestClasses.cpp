/*
 * Supplies controllers, views and transitions that note what is done to them, and registers them
 * by name so that they can be created and wired up at run time. Most of them log into one list
 * shared by the whole process, which shows the order of steps across different objects; a test
 * that compares it has to allow for entries left by earlier ones. The transition keeps its own
 * list of calls and completes through the main queue. The registration has to run before the
 * classes are looked up by name.
 */
#include "tests/platform/ui/controllers/ControllerTestClasses.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/storyboard/UIKitControllerClasses.h"

#include <mutex>

namespace controller_test {

std::vector<std::string>& events() {
    // Built on first use, so an object that logs from its constructor always finds it ready. The
    // list has no lock, so logging belongs on one thread.
    static std::vector<std::string> recorded;
    return recorded;
}

void log(std::string event) {
    events().push_back(std::move(event));
}

RecordingLabel::RecordingLabel() {
    log("init label");
}
void RecordingLabel::awakeFromNib() {
    log("awake label");
}

RecordingController::RecordingController() {
    log("init controller");
}
void RecordingController::awakeFromNib() {
    log("awake controller");
}
void RecordingController::viewDidLoad() {
    log("viewDidLoad");
}
void RecordingController::viewWillAppear(bool) {
    // The mood in front tells several controllers apart in the shared list: one with the mood
    // "left" logs "left willAppear".
    log(mood + " willAppear");
}
void RecordingController::viewDidAppear(bool) {
    log(mood + " didAppear");
}
void RecordingController::viewWillDisappear(bool) {
    log(mood + " willDisappear");
}
void RecordingController::viewDidDisappear(bool) {
    log(mood + " didDisappear");
}

// The segue is only lent for the call, so the parts a test wants to check later are stored in
// members.
void RecordingController::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) {
    log("prepare " + segue.identifier());
    preparedIdentifier = segue.identifier();
    preparedDestination = segue.destinationViewController();
    preparedSender = sender;
}

void PrototypeTable::registerPrototypeCell(const std::string& reuseIdentifier,
                                           std::shared_ptr<ui::ViewTemplate> prototype) {
    log("prototype " + reuseIdentifier);
    // A second prototype with the same identifier takes the place of the first, while the log
    // shows both registrations.
    prototypes[reuseIdentifier] = std::move(prototype);
}

void RecordingSegue::perform() {
    log("custom perform " + identifier());
    // The base class still performs the segue; the override only adds an entry in front of it.
    StoryboardSegue::perform();
}

ui::AnimatedTransitioningPtr InstantTransition::animationControllerForPresentedController(
    const ui::ViewControllerPtr&, const ui::ViewControllerPtr&, const ui::ViewControllerPtr&) {
    calls.push_back("presented");
    // Remembered for animateTransition, which uses this flag to tell the two directions apart.
    presenting = true;
    // The object acts as its own animator. The cast leads to the animator interface and shares
    // ownership, so the caller keeps this object alive.
    return std::dynamic_pointer_cast<ui::ViewControllerAnimatedTransitioning>(shared_from_this());
}

ui::AnimatedTransitioningPtr
InstantTransition::animationControllerForDismissedController(const ui::ViewControllerPtr&) {
    calls.push_back("dismissed");
    presenting = false;
    return std::dynamic_pointer_cast<ui::ViewControllerAnimatedTransitioning>(shared_from_this());
}

double InstantTransition::transitionDuration(const ui::ContextTransitioningPtr&) {
    return duration;
}

void InstantTransition::animateTransition(const ui::ContextTransitioningPtr& context) {
    calls.push_back(presenting ? "animate presenting" : "animate dismissing");
    // Kept so that a test can look at the context after the animation has started.
    lastContext = context;
    auto container = context->containerView();
    auto from = context->viewForKey(ui::TransitionContextKey::From);
    auto to = context->viewForKey(ui::TransitionContextKey::To);
    if (container && from && to) {
        // The view added last lies on top. When presenting, that is the new view; when dismissing,
        // it is the old one, with the view being returned to underneath.
        container->addSubview(presenting ? from : to);
        container->addSubview(presenting ? to : from);
    }
    // The transition ends only when completeTransition is called, so a test has to run the main
    // loop for at least this duration. The lambda holds the context until then.
    dispatch::mainQueue()->after(duration, [context] { context->completeTransition(true); });
}

void registerTestClasses() {
    static std::once_flag registered;
    // Tests may call this as often as they like; the builders below run once per process.
    std::call_once(registered, [] {
        // The builders name UIKit classes such as UILabel and UIViewController as parents, so
        // those are registered first.
        ui::registerUIKitControllerClasses();
        foundation::ClassBuilder<RecordingLabel>("RecordingLabel", "UILabel")
            .property<std::string>(
                "caption",
                [](RecordingLabel& label, const std::string& caption) {
                    // Logged from the setter, so the list shows whether the caption was set before
                    // or after the label awoke.
                    log("set caption");
                    label.caption = caption;
                },
                [](const RecordingLabel& label) { return label.caption; });
        foundation::ClassBuilder<RecordingController>("RecordingController", "UIViewController")
            .property<std::string>(
                "mood",
                [](RecordingController& controller, const std::string& mood) {
                    log("set mood");
                    // Entries such as willAppear carry this mood only from here on.
                    controller.mood = mood;
                },
                [](const RecordingController& controller) { return controller.mood; })
            .outlet<ui::Label>("nameLabel",
                               [](RecordingController& controller, const std::shared_ptr<ui::Label>& label) {
                                   // Written to the log so that the moment of connection can be
                                   // compared with awake and viewDidLoad.
                                   log("outlet nameLabel");
                                   controller.nameLabel = label;
                               })
            .outlet<ui::BarButtonItem>(
                "doneItem",
                [](RecordingController& controller, const std::shared_ptr<ui::BarButtonItem>& item) {
                    controller.doneItem = item;
                })
            .outlet<foundation::RuntimeObject>(
                "helper", [](RecordingController& controller,
                             const foundation::RuntimeObjectPtr& helper) { controller.helper = helper; })
            .method("tapped:",
                    [](RecordingController& controller, const foundation::RuntimeObjectPtr& sender) {
                        // Keeps the sender of every tap in order, so a test can check the number
                        // of taps and who caused them.
                        controller.taps.push_back(sender);
                    });
        // This class and the segue below add no properties or actions of their own; the
        // registration gives them a name and a parent.
        foundation::ClassBuilder<PrototypeTable>("PrototypeTable", "UIView");
        foundation::ClassBuilder<RecordingSegue>("RecordingSegue", "UIStoryboardSegue");
        foundation::ClassBuilder<InstantTransition>("InstantTransition", "")
            .property<double>(
                "duration",
                [](InstantTransition& transition, double duration) { transition.duration = duration; },
                [](const InstantTransition& transition) { return transition.duration; })
            .method("awakeFromNib", [](InstantTransition& transition, const foundation::RuntimeObjectPtr&) {
                // A count rather than a flag, so that a second awakening would show.
                ++transition.awakenings;
            });
    });
}

} // namespace controller_test
