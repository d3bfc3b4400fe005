/*
 * Runs a controller's life around three pieces of state: a view loaded on demand, an appearance
 * state, and weak links to parent and presenter. The view accessor leads through loadViewIfNeeded
 * to loadView and then viewDidLoad. Containers and windows drive appearance with a begin and an
 * end call, which pass down to the children named by appearanceChildren. Segues come from the
 * scene, and modal work is handed to ModalPresentation.
 */
#include "platform/ui/controllers/ViewController.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/ModalPresentation.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/controllers/StoryboardSegue.h"

#include <cstdio>

namespace ui {

foundation::RuntimeObjectPtr senderObject(const Sender& sender) {
    // The pointer form of any_cast gives null instead of throwing, and it matches the stored type
    // exactly. A shared_ptr to a derived class stored as it is would therefore not be found; the
    // templated performSegueWithIdentifier converts it first.
    if (const auto* object = std::any_cast<foundation::RuntimeObjectPtr>(&sender))
        return *object;
    return nullptr;
}

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

ViewControllerPtr ViewController::selfController() {
    // Needs a shared_ptr that already owns the controller, so it cannot be used in a constructor.
    return std::static_pointer_cast<ViewController>(shared_from_this());
}

ViewPtr ViewController::view() {
    if (!view_) {
        if (foundation::ErrorPtr error = loadViewIfNeeded())
            std::fprintf(stderr, "%s\n", error->localizedDescription().c_str());
    }
    return view_;
}

void ViewController::setView(ViewPtr view) {
    view_ = std::move(view);
}

// Reports a load error only from the call that does the loading; once a view is set, later calls
// return nullptr. viewDidLoad may use view() freely because view_ is already set by then.
foundation::ErrorPtr ViewController::loadViewIfNeeded() {
    if (view_)
        return nullptr;
    loadView();
    // Covers a loadView override or a scene that set no view, so viewDidLoad can count on having
    // one.
    if (!view_)
        setView(View::create({{0, 0}, kScreenSize}));
    viewDidLoad();
    return viewLoadError_;
}

void ViewController::loadView() {
    if (scene_ && scene_->hasView()) {
        viewLoadError_ = scene_->loadView(selfController());
        return;
    }
    auto view = View::create({{0, 0}, kScreenSize});
    view->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    setView(std::move(view));
}

void ViewController::viewDidLoad() {}
void ViewController::awakeFromNib() {}
void ViewController::viewWillAppear(bool /*animated*/) {}
void ViewController::viewDidAppear(bool /*animated*/) {}
void ViewController::viewWillDisappear(bool /*animated*/) {}
void ViewController::viewDidDisappear(bool /*animated*/) {}

void ViewController::setTitle(std::optional<std::string> title) {
    title_ = title;
    navigationItem()->setTitle(std::move(title));
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    // Starts from the current title, so an item first requested late still matches it; setTitle
    // updates both afterwards.
    if (!navigationItem_)
        navigationItem_ = std::make_shared<NavigationItem>(title_);
    return navigationItem_;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller does not find itself.
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(parent))
            return navigation;
    }
    return nullptr;
}

foundation::ErrorPtr ViewController::performSegueWithIdentifier(const std::string& identifier,
                                                                const Sender& sender) {
    foundation::ErrorPtr error;
    std::shared_ptr<StoryboardSegue> segue;
    if (scene_)
        segue = scene_->segueWithIdentifier(identifier, selfController(), &error);
    else
        error = storyboard::storyboardError(kStoryboardUnknownSegue,
                                            className() + ": there is no segue \"" + identifier + "\"");
    // Relies on the scene filling in the error whenever it returns no segue, as the error is
    // dereferenced here.
    if (!segue) {
        std::fprintf(stderr, "%s\n", error->localizedDescription().c_str());
        return error;
    }
    // Must come before perform, so the source can configure the new destination before it is
    // shown.
    prepareForSegue(*segue, sender);
    segue->perform();
    return nullptr;
}

std::shared_ptr<Storyboard> ViewController::storyboard() const {
    return scene_ ? scene_->storyboard() : nullptr;
}

void ViewController::prepareForSegue(StoryboardSegue& /*segue*/, const Sender& /*sender*/) {}

void ViewController::presentViewController(const ViewControllerPtr& controller, bool animated,
                                           Completion completion) {
    ModalPresentation::present(selfController(), controller, animated, std::move(completion));
}

// Works from the topmost ancestor, so a child deep in a container can close the whole
// presentation. What that ancestor presents goes first: if A presents B and B presents C, a call
// on B closes C, and a second call on B closes B. With neither link set, nothing happens and
// completion is not run.
void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
    ViewControllerPtr root = rootAncestor();
    if (root->presented_) {
        ModalPresentation::dismiss(root, animated, std::move(completion));
        return;
    }
    if (auto presenter = root->presenting_.lock())
        ModalPresentation::dismiss(presenter, animated, std::move(completion));
}

// Checks the receiver first and then each parent upwards, so the nearest presentation wins.
ViewControllerPtr ViewController::presentedViewController() const {
    for (const ViewController* controller = this; controller;) {
        if (controller->presented_)
            return controller->presented_;
        auto parent = controller->parentViewController();
        controller = parent.get();
    }
    return nullptr;
}

ViewControllerPtr ViewController::presentingViewController() const {
    for (const ViewController* controller = this; controller;) {
        if (auto presenter = controller->presenting_.lock())
            return presenter;
        auto parent = controller->parentViewController();
        controller = parent.get();
    }
    return nullptr;
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (ViewControllerPtr parent = parentViewController())
        return parent;
    if (ViewControllerPtr presenter = presenting_.lock())
        return presenter;
    return Application::sharedApplication();
}

ViewControllerPtr ViewController::rootAncestor() {
    ViewControllerPtr controller = selfController();
    while (auto parent = controller->parentViewController())
        controller = parent;
    return controller;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Makes a repeated begin harmless: a controller already appearing or appeared ignores another
    // true. A begin in the other direction is accepted midway, so Appearing turns into
    // Disappearing and the next end sends viewDidDisappear without any viewDidAppear.
    if (appearing == isVisible())
        return;
    appearanceAnimated_ = animated;
    if (appearing) {
        // Set before the callback, so isVisible() is already true inside viewWillAppear.
        appearance_ = Appearance::Appearing;
        // Forces loading, so viewDidLoad runs before viewWillAppear.
        view();
        viewWillAppear(animated);
    } else {
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    // Children hear after their parent, and each applies its own check, so one already in the
    // wanted state is skipped.
    for (const auto& child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

// Finishes whichever direction begin started, with the animated flag stored there. Without an open
// transition it returns early and the children are not called either.
void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (const auto& child : appearanceChildren())
        child->endAppearanceTransition();
}

} // namespace ui
