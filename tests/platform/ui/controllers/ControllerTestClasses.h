/*
 * Test doubles for the controller tests, built directly or named by class in a storyboard. The
 * recording classes append entries to the list behind events(), while prepareForSegue and the
 * animator also keep what they were handed, so a test can drive the platform and then compare the
 * order of calls and the objects involved. registerTestClasses() has to run before a storyboard
 * names one of these classes.
 */
#pragma once

#include "platform/ui/controllers/StoryboardSegue.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/ViewControllerTransitioning.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/PrototypeCellRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Classes the controller tests load from documents; each records what the loader and the platform do
// to it in one shared log.
namespace controller_test {

// The reference is mutable so that tests can clear the list. Entries outlive a test, so a fixture
// that compares whole sequences clears it at the end of its setup.
std::vector<std::string>& events();
void log(std::string event);

class RecordingLabel : public ui::Label {
public:
    RecordingLabel();
    void awakeFromNib() override;
    std::string caption;
};

class RecordingController : public ui::ViewController {
public:
    RecordingController();
    void awakeFromNib() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    // Prefix of the appearance entries: "list" gives "list willDisappear". "viewDidLoad" is logged
    // without it.
    std::string mood;
    // Weak references do not keep their targets alive; something else, such as the view tree, must
    // own them.
    std::weak_ptr<ui::Label> nameLabel;
    std::weak_ptr<ui::BarButtonItem> doneItem;
    std::weak_ptr<foundation::RuntimeObject> helper;
    std::vector<foundation::RuntimeObjectPtr> taps;

    // What the latest prepareForSegue saw. The destination is held strongly, so a test can still
    // inspect it after the segue.
    std::string preparedIdentifier;
    std::shared_ptr<ui::ViewController> preparedDestination;
    ui::Sender preparedSender;
};

/// Takes prototype cells as a table view does.
class PrototypeTable : public ui::View, public ui::PrototypeCellRegistry {
public:
    void registerPrototypeCell(const std::string& reuseIdentifier,
                               std::shared_ptr<ui::ViewTemplate> prototype) override;
    std::map<std::string, std::shared_ptr<ui::ViewTemplate>> prototypes;
};

class RecordingSegue : public ui::StoryboardSegue {
public:
    void perform() override;
};

/// An animator that moves nothing and completes after its duration, recording the delegate calls.
class InstantTransition : public foundation::RuntimeObject,
                          public ui::ViewControllerTransitioningDelegate,
                          public ui::ViewControllerAnimatedTransitioning {
public:
    ui::AnimatedTransitioningPtr
    animationControllerForPresentedController(const ui::ViewControllerPtr& presented,
                                              const ui::ViewControllerPtr& presenting,
                                              const ui::ViewControllerPtr& source) override;
    ui::AnimatedTransitioningPtr
    animationControllerForDismissedController(const ui::ViewControllerPtr& dismissed) override;
    double transitionDuration(const ui::ContextTransitioningPtr& context) override;
    void animateTransition(const ui::ContextTransitioningPtr& context) override;

    bool presenting = true;
    double duration = 0.2;
    std::vector<std::string> calls;
    // Held strongly, so the context can be examined after animateTransition has returned.
    ui::ContextTransitioningPtr lastContext;
    int awakenings = 0;
};

/// Registers the classes above (and the platform's) once.
void registerTestClasses();

} // namespace controller_test
