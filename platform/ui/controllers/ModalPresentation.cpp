/*
 * Runs a modal presentation from start to end. present() links the two controllers, places a
 * container over the presenter's root view and picks an animator; dismiss() picks one for the way
 * back. Both go through run(), which hands the animator a context, and the context's
 * completeTransition() leads to finishTransition(), where views, appearance calls and links are
 * settled. The presenter owns the ModalPresentation, while the context points back at it weakly,
 * so neither keeps the other alive in a cycle.
 */
#include "platform/ui/controllers/ModalPresentation.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/views/ViewAnimation.h"

#include <algorithm>
#include <cstdio>

namespace ui {

namespace {

// Queued even when called on the main thread, so the handler runs after the current call has
// unwound and may present or dismiss again. An empty handler queues nothing.
void runOnMainQueue(ViewController::Completion completion) {
    if (completion)
        dispatch::mainQueue()->async(std::move(completion));
}

/// The context handed to an animator for one direction of one presentation.
class TransitionContext : public ViewControllerContextTransitioning {
public:
    TransitionContext(std::shared_ptr<ModalPresentation> presentation, bool presenting, bool animated)
        : presentation_(std::move(presentation)), presenting_(presenting), animated_(animated) {}

    ViewPtr containerView() const override {
        auto presentation = presentation_.lock();
        return presentation ? presentation->container() : nullptr;
    }

    // From is the side being left, so its meaning flips with the direction. Presenting, From gives
    // true == true, the presenter; dismissing, From gives true == false, the presented controller,
    // and To gives false == false, the presenter.
    ViewControllerPtr viewControllerForKey(TransitionContextKey key) const override {
        auto presentation = presentation_.lock();
        if (!presentation)
            return nullptr;
        const bool wantsPresenter = (key == TransitionContextKey::From) == presenting_;
        return wantsPresenter ? presentation->presenter() : presentation->presented();
    }

    ViewPtr viewForKey(TransitionContextKey key) const override {
        auto controller = viewControllerForKey(key);
        return controller ? controller->view() : nullptr;
    }

    bool isAnimated() const override { return animated_; }

    void completeTransition(bool didComplete) override {
        // An animator may report twice, for example from two animation blocks; the first call
        // counts and later ones do nothing, so the appearance calls stay paired.
        if (std::exchange(completed_, true))
            return;
        if (auto presentation = presentation_.lock())
            presentation->finishTransition(presenting_, didComplete);
    }

private:
    std::weak_ptr<ModalPresentation> presentation_;
    bool presenting_;
    bool animated_;
    bool completed_ = false;
};

/// The platform's own transition: the presented view slides up from below the container, and back down.
class SlideTransition : public ViewControllerAnimatedTransitioning {
public:
    explicit SlideTransition(bool presenting) : presenting_(presenting) {}

    double transitionDuration(const ContextTransitioningPtr& /*context*/) override {
        return ViewController::kPresentationDuration;
    }

    void animateTransition(const ContextTransitioningPtr& context) override {
        ViewPtr container = context->containerView();
        ViewPtr from = context->viewForKey(TransitionContextKey::From);
        ViewPtr to = context->viewForKey(TransitionContextKey::To);
        // With a view missing there is nothing to slide, but the transition must still be
        // completed: otherwise inTransition_ would stay set and later dismissals would just be
        // queued.
        if (!container || !from || !to) {
            context->completeTransition(true);
            return;
        }
        const graphics::Rect bounds = container->bounds();
        // One container height down: in a container 480 high the view starts at y 480 and slides
        // to y 0, or the reverse when dismissing.
        graphics::Rect below = bounds;
        below.origin.y += bounds.size.height;
        ViewPtr moving = presenting_ ? to : from;
        if (presenting_) {
            to->setFrame(below);
            container->addSubview(to);
        } else if (!to->superview()) {
            // A full-screen presentation took the presenter's view out of its superview. It goes
            // in at index 0, beneath the view sliding away, so that it is uncovered;
            // restorePresenterView() later moves it back to its old place.
            to->setFrame(bounds);
            container->insertSubviewAtIndex(to, 0);
        }
        const graphics::Rect target = presenting_ ? bounds : below;
        View::animateWithDuration(
            transitionDuration(context), 0, ViewAnimationOptions::CurveEaseInOut,
            [moving, target] { moving->setFrame(target); },
            [context](bool /*finished*/) { context->completeTransition(true); });
    }

private:
    bool presenting_;
};

// Climbs to the outermost parent, so a controller inside a navigation controller presents from the
// navigation controller and the whole stack is covered, bar included.
ViewControllerPtr rootOf(ViewControllerPtr controller) {
    while (auto parent = controller->parentViewController())
        controller = parent;
    return controller;
}

} // namespace

void ModalPresentation::present(const ViewControllerPtr& source, const ViewControllerPtr& presented,
                                bool animated, Completion completion) {
    if (!presented || !source)
        return;
    ViewControllerPtr presenter = rootOf(source);
    // A presenter shows one controller at a time, and a controller that is already presented, sits
    // inside a parent or is the presenter itself cannot be shown. A refused call changes nothing
    // and does not run the completion.
    if (presenter->presented_ || presented->presenting_.lock() || presented->parentViewController() ||
        presented == presenter) {
        std::fprintf(stderr, "presentViewController: %s cannot present %s now; ignored\n",
                     presenter->className().c_str(), presented->className().c_str());
        return;
    }
    auto presentation = std::make_shared<ModalPresentation>();
    presentation->presenter_ = presenter;
    presentation->presented_ = presented;
    presentation->style_ = presented->modalPresentationStyle();
    // The presenter holds both the presented controller and the presentation; the links in the
    // other direction are weak. unlink() undoes these three assignments.
    presenter->presented_ = presented;
    presenter->presentation_ = presentation;
    presented->presenting_ = presenter;

    ViewPtr presenterView = presenter->view();
    // The place is noted now because a full-screen presentation removes the view later. For the
    // second of three siblings the index is 1.
    if (ViewPtr superview = presenterView->superview()) {
        presentation->presenterSuperview_ = superview;
        const auto& siblings = superview->subviews();
        presentation->presenterIndex_ = static_cast<std::size_t>(
            std::find(siblings.begin(), siblings.end(), presenterView) - siblings.begin());
    }
    // The root of the view tree is used rather than the direct superview, so the container covers
    // everything in it.
    ViewPtr host = presenterView->superview() ? presenterView->rootView() : nullptr;
    if (!host) {
        presentation->standAloneHost_ = View::create({{0, 0}, ViewController::kScreenSize});
        host = presentation->standAloneHost_;
    }
    presentation->container_ = View::create(host->bounds());
    presentation->container_->setAutoresizingMask(AutoresizingMask::FlexibleWidth |
                                                  AutoresizingMask::FlexibleHeight);
    host->addSubview(presentation->container_);

    // Appearance must begin before run(): without an animator, run() reaches the matching
    // endAppearanceTransition() before it returns.
    if (presentation->removesPresenterView())
        presenter->beginAppearanceTransition(false, animated);
    presented->beginAppearanceTransition(true, animated);

    AnimatedTransitioningPtr animator;
    if (animated) {
        // A delegate may decline by returning null, which falls back to the slide. When not
        // animated, the animator stays null and run() swaps the views at once.
        if (auto delegate = presented->transitioningDelegate())
            animator = delegate->animationControllerForPresentedController(presented, presenter, source);
        if (!animator)
            animator = std::make_shared<SlideTransition>(true);
    }
    presentation->run(true, animated, animator, std::move(completion));
}

void ModalPresentation::dismiss(const ViewControllerPtr& presenter, bool animated, Completion completion) {
    // The local pointer keeps the presentation alive through this call, since finishing the
    // dismissal makes the presenter drop its own.
    auto presentation = presenter->presentation_;
    ViewControllerPtr presented = presenter->presented_;
    if (!presentation || !presented)
        return;
    // Only the first waiting request is kept; finishTransition() starts it once the presented view
    // is up.
    if (presentation->inTransition_) {
        // A dismissal asked for while the presentation still runs follows it.
        if (!presentation->pendingDismissal_)
            presentation->pendingDismissal_ = PendingDismissal{animated, std::move(completion)};
        return;
    }
    // What the presented controller presents in turn goes first, at once.
    if (presented->presented_)
        dismiss(presented, false, {});

    presented->beginAppearanceTransition(false, animated);
    if (presentation->removesPresenterView())
        presenter->beginAppearanceTransition(true, animated);

    AnimatedTransitioningPtr animator;
    if (animated) {
        if (auto delegate = presented->transitioningDelegate())
            animator = delegate->animationControllerForDismissedController(presented);
        if (!animator)
            animator = std::make_shared<SlideTransition>(false);
    }
    presentation->run(false, animated, animator, std::move(completion));
}

// All state is stored before the animator is called, because an animator may complete the
// transition from inside animateTransition().
void ModalPresentation::run(bool presenting, bool animated, const AnimatedTransitioningPtr& animator,
                            Completion completion) {
    inTransition_ = true;
    animated_ = animated;
    completion_ = std::move(completion);
    animator_ = animator;
    auto context = std::make_shared<TransitionContext>(shared_from_this(), presenting, animated);
    context_ = context;
    if (!animator) {
        // Only presenting needs a view added here; for a dismissal finishTransition() does the
        // removing.
        if (presenting) {
            ViewPtr view = presented()->view();
            view->setFrame(container_->bounds());
            container_->addSubview(view);
        }
        context->completeTransition(true);
        return;
    }
    animator->animateTransition(context);
}

void ModalPresentation::finishTransition(bool presenting, bool didComplete) {
    // unlink() below may release the last outside reference to this object, so it holds itself
    // until the method ends.
    auto self = shared_from_this();
    ViewControllerPtr presenter = presenter_.lock();
    ViewControllerPtr presented = presented_.lock();
    // Cleared first, and the completion moved out, because the queued dismissal at the end calls
    // run() again, which needs inTransition_ false and overwrites completion_.
    inTransition_ = false;
    animator_.reset();
    context_.reset();
    Completion completion = std::move(completion_);
    if (!presenter || !presented)
        return;

    // The presented view stays up after a completed presentation or a cancelled dismissal.
    // Presenting and not completed gives true == false, so it is taken down.
    const bool shown = presenting == didComplete;
    if (shown) {
        ViewPtr view = presented->view();
        // An animator may have left the view out; one that put it inside a wrapper within the
        // container is left as it is.
        if (!view->isDescendantOfView(*container_)) {
            view->setFrame(container_->bounds());
            container_->addSubview(view);
        }
        // Nothing of the presenter shows under a full-screen view. After a cancelled dismissal
        // this also takes out the view the slide had put back.
        if (removesPresenterView())
            presenter->view()->removeFromSuperview();
    } else {
        presented->view()->removeFromSuperview();
        container_->removeFromSuperview();
        restorePresenterView();
    }

    // Closes the appearance calls begun in present() or dismiss().
    if (didComplete) {
        presented->endAppearanceTransition();
        if (removesPresenterView())
            presenter->endAppearanceTransition();
    } else {
        // Cancelled: the side that was to appear disappears again, and the other way round.
        presented->beginAppearanceTransition(!presenting, false);
        presented->endAppearanceTransition();
        if (removesPresenterView()) {
            presenter->beginAppearanceTransition(presenting, false);
            presenter->endAppearanceTransition();
        }
    }
    if (!shown)
        unlink();
    // Queued before the waiting dismissal starts, so the presentation's handler is in the queue
    // ahead of the dismissal's.
    runOnMainQueue(std::move(completion));

    if (shown && pendingDismissal_) {
        // A moved-from optional still holds a value; without the reset, a cancelled dismissal
        // would find the request again and repeat it.
        PendingDismissal pending = std::move(*pendingDismissal_);
        pendingDismissal_.reset();
        dismiss(presenter, pending.animated, std::move(pending.completion));
    }
}

void ModalPresentation::restorePresenterView() {
    auto presenter = presenter_.lock();
    auto superview = presenterSuperview_.lock();
    if (!presenter || !superview)
        return;
    ViewPtr view = presenter->view();
    // Styles that leave the presenter's view in place end here, as does a presenter that had no
    // superview, one check earlier.
    if (view->superview() == superview)
        return;
    superview->insertSubviewAtIndex(view, presenterIndex_);
}

// Frees both controllers for another presentation, since present() refuses while these links are
// set. Dropping presentation_ may destroy this object, so it comes last.
void ModalPresentation::unlink() {
    auto presenter = presenter_.lock();
    auto presented = presented_.lock();
    if (presented)
        presented->presenting_.reset();
    if (presenter) {
        presenter->presented_.reset();
        presenter->presentation_.reset();
    }
}

} // namespace ui
