/*
 * Keeps a stack of controllers and shows the top one's view below the bar. Each change to the
 * stack follows one order: update viewControllers_ and the parent links, rebuild the bar's items,
 * then call transition() if the view is loaded. Before loading, changes touch just the stack and
 * the bar, and loadView() later installs whichever controller is on top. Views lower in the stack
 * are taken out of the container when their transition ends.
 */
#include "platform/ui/controllers/NavigationController.h"

#include "platform/ui/views/ViewAnimation.h"

#include <algorithm>

namespace ui {

namespace {

constexpr unsigned kFlexibleSize = AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight;
// The view underneath moves a third of the width while the other slides over it.
constexpr float kUnderlapFraction = 1.0f / 3;

graphics::Rect shifted(graphics::Rect frame, float dx) {
    frame.origin.x += dx;
    return frame;
}

} // namespace

// The root is set after construction because adopting it needs a shared pointer to this
// controller, which does not exist inside the constructor.
std::shared_ptr<NavigationController>
NavigationController::create(const ViewControllerPtr& rootViewController) {
    auto navigation = std::make_shared<NavigationController>();
    if (rootViewController)
        navigation->setViewControllers({rootViewController});
    return navigation;
}

NavigationController::NavigationController()
    : navigationBar_(NavigationBar::create(
          {0, NavigationBar::kStatusAreaHeight, kScreenSize.width, NavigationBar::kHeight})) {
    navigationBar_->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
}

ViewControllerPtr NavigationController::topViewController() const {
    return viewControllers_.empty() ? nullptr : viewControllers_.back();
}

ViewControllerPtr NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top)
        return nullptr;
    auto presented = top->presentedViewController();
    return presented ? presented : top;
}

void NavigationController::adopt(const ViewControllerPtr& controller) {
    controller->setParentViewController(selfController());
}

// Rebuilds the whole item list from the stack, bottom first, so the bar cannot drift from it. Call
// it after each change to viewControllers_.
void NavigationController::syncBarItems() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    items.reserve(viewControllers_.size());
    for (const auto& controller : viewControllers_)
        items.push_back(controller->navigationItem());
    navigationBar_->setItems(std::move(items));
    // The controller owns the bar and the bar owns the handler; a strong capture would close the
    // cycle and neither would be freed.
    std::weak_ptr<NavigationController> weakSelf =
        std::static_pointer_cast<NavigationController>(selfController());
    navigationBar_->setBackHandler([weakSelf] {
        if (auto navigation = weakSelf.lock())
            navigation->popViewControllerAnimated(true);
    });
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated) {
    std::erase(controllers, nullptr);
    ViewControllerPtr outgoing = topViewController();
    // Controllers that are in both lists keep their parent; those dropped are detached while the
    // old list is still at hand.
    for (const auto& controller : viewControllers_) {
        if (std::find(controllers.begin(), controllers.end(), controller) == controllers.end())
            controller->setParentViewController(nullptr);
    }
    viewControllers_ = std::move(controllers);
    for (const auto& controller : viewControllers_)
        adopt(controller);
    syncBarItems();
    ViewControllerPtr incoming = topViewController();
    // Changing just the lower part of the stack leaves the same top and moves no view. A new top
    // slides in as a push, even if it was lower in the stack before.
    if (isViewLoaded() && incoming != outgoing)
        transition(outgoing, incoming, true, animated);
}

void NavigationController::pushViewController(const ViewControllerPtr& controller, bool animated) {
    // A controller has one view and one parent, so it cannot be on the stack twice; null is
    // ignored as well.
    if (!controller ||
        std::find(viewControllers_.begin(), viewControllers_.end(), controller) != viewControllers_.end())
        return;
    // Read before push_back(), after which the top would be the new controller.
    ViewControllerPtr outgoing = topViewController();
    viewControllers_.push_back(controller);
    adopt(controller);
    syncBarItems();
    if (isViewLoaded())
        transition(outgoing, controller, true, animated);
}

ViewControllerPtr NavigationController::popViewControllerAnimated(bool animated) {
    // The root is never popped; with one controller or none the result is null and nothing
    // changes.
    if (viewControllers_.size() < 2)
        return nullptr;
    ViewControllerPtr popped = viewControllers_.back();
    viewControllers_.pop_back();
    popped->setParentViewController(nullptr);
    syncBarItems();
    if (isViewLoaded())
        transition(popped, topViewController(), false, animated);
    return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (viewControllers_.size() < 2)
        return {};
    ViewControllerPtr outgoing = topViewController();
    // From a stack of four, the upper three are returned, but only the former top slides away over
    // the root; the two between were not on screen.
    std::vector<ViewControllerPtr> popped(viewControllers_.begin() + 1, viewControllers_.end());
    viewControllers_.resize(1);
    for (const auto& controller : popped)
        controller->setParentViewController(nullptr);
    syncBarItems();
    if (isViewLoaded())
        transition(outgoing, topViewController(), false, animated);
    return popped;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == isNavigationBarHidden())
        return;
    // Must come before contentFrame(), which reads the hidden state. The bar itself switches at
    // once; only the content's frame is animated.
    navigationBar_->setHidden(hidden);
    auto top = topViewController();
    if (!isViewLoaded() || !top || !top->isViewLoaded())
        return;
    ViewPtr content = top->view();
    const graphics::Rect frame = contentFrame();
    if (animated)
        View::animateWithDuration(kTransitionDuration, [content, frame] { content->setFrame(frame); });
    else
        content->setFrame(frame);
}

// If status area and bar came to 64, a view 480 high would give y 64 and height 416. A view lower
// than 64 gets height 0 rather than a negative one; with the bar hidden the full bounds are used.
graphics::Rect NavigationController::contentFrame() {
    graphics::Rect frame = view()->bounds();
    if (!isNavigationBarHidden()) {
        const float top = NavigationBar::kStatusAreaHeight + NavigationBar::kHeight;
        frame.origin.y += top;
        frame.size.height = std::max(0.0f, frame.size.height - top);
    }
    return frame;
}

void NavigationController::loadView() {
    auto view = View::create({{0, 0}, kScreenSize});
    view->setAutoresizingMask(kFlexibleSize);
    view->addSubview(navigationBar_);
    // Set before contentFrame() below, which asks for view() and its bounds.
    setView(view);
    syncBarItems();
    if (auto top = topViewController()) {
        ViewPtr content = top->view();
        content->setFrame(contentFrame());
        content->setAutoresizingMask(kFlexibleSize);
        // Kept below the bar so that the bar stays on top, also while views slide.
        view->insertSubviewBelowSubview(content, navigationBar_);
    }
}

// Only the top controller's view is on screen at rest, so lower ones are not reported.
std::vector<ViewControllerPtr> NavigationController::appearanceChildren() const {
    auto top = topViewController();
    return top ? std::vector<ViewControllerPtr>{top} : std::vector<ViewControllerPtr>{};
}

void NavigationController::transition(const ViewControllerPtr& outgoing, const ViewControllerPtr& incoming,
                                      bool pushing, bool animated) {
    ViewPtr container = view();
    const graphics::Rect frame = contentFrame();
    // A view that was never loaded is not loaded just to be removed, and one that now sits
    // elsewhere is left alone. Without an outgoing view the change is made without sliding.
    ViewPtr outgoingView = outgoing && outgoing->isViewLoaded() ? outgoing->view() : nullptr;
    if (outgoingView && outgoingView->superview() != container)
        outgoingView.reset();
    ViewPtr incomingView;
    if (incoming) {
        incomingView = incoming->view();
        incomingView->setFrame(frame);
        incomingView->setAutoresizingMask(kFlexibleSize);
        // A pushed view goes over the outgoing one, directly under the bar; on a pop it goes
        // beneath the outgoing view, which slides off and uncovers it.
        if (pushing || !outgoingView)
            container->insertSubviewBelowSubview(incomingView, navigationBar_);
        else
            container->insertSubviewBelowSubview(incomingView, outgoingView);
    }
    // Remembered for finish, so that each begin gets its end even if visibility changes during the
    // slide.
    const bool visible = isVisible();
    if (visible) {
        if (outgoing)
            outgoing->beginAppearanceTransition(false, animated);
        if (incoming)
            incoming->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<NavigationController> weakSelf =
        std::static_pointer_cast<NavigationController>(selfController());
    // Holds both controllers and the outgoing view until the slide ends, so a popped controller
    // still gets its last appearance call. The navigation controller is held weakly and may go
    // away earlier.
    auto finish = [weakSelf, outgoing, incoming, outgoingView, visible, frame] {
        auto navigation = weakSelf.lock();
        // If the outgoing controller is on top again by now, say after a push quickly followed by
        // a pop, its view must stay. Otherwise it is removed and its shifted frame put back for a
        // later use.
        if (outgoingView && (!navigation || navigation->topViewController() != outgoing)) {
            outgoingView->removeFromSuperview();
            outgoingView->setFrame(frame);
        }
        if (visible) {
            if (outgoing)
                outgoing->endAppearanceTransition();
            if (incoming)
                incoming->endAppearanceTransition();
        }
    };
    if (!animated || !outgoingView || !incomingView) {
        finish();
        return;
    }
    const float width = frame.size.width;
    // With a width of 300, a push moves the incoming view from 300 to 0 and the outgoing one from
    // 0 to -100. A pop mirrors this: incoming from -100 to 0, outgoing from 0 to 300.
    const float incomingStart = pushing ? width : -width * kUnderlapFraction;
    const float outgoingEnd = pushing ? -width * kUnderlapFraction : width;
    incomingView->setFrame(shifted(frame, incomingStart));
    View::animateWithDuration(
        kTransitionDuration, 0, ViewAnimationOptions::CurveEaseInOut,
        [incomingView, outgoingView, frame, outgoingEnd] {
            incomingView->setFrame(frame);
            outgoingView->setFrame(shifted(frame, outgoingEnd));
        },
        [finish](bool /*finished*/) { finish(); });
}

} // namespace ui
