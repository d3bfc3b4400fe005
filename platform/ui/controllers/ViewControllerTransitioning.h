#pragma once

#include "platform/ui/views/View.h"

#include <memory>

namespace ui {

class ViewController;
using ViewControllerPtr = std::shared_ptr<ViewController>;

/// Which side of a transition a view or controller is on.
enum class TransitionContextKey { From, To };

/// What an animator gets while it moves one controller's view in and another's out: the container the
/// views are animated in, and the two sides. The transition ends when the animator calls
/// completeTransition; until then the platform keeps the context alive.
class ViewControllerContextTransitioning {
public:
    virtual ~ViewControllerContextTransitioning() = default;

    /// Covers the window; the animator adds the views it shows to it.
    virtual ViewPtr containerView() const = 0;
    virtual ViewControllerPtr viewControllerForKey(TransitionContextKey key) const = 0;
    /// The side's view; none when that side has no view taking part in the transition.
    virtual ViewPtr viewForKey(TransitionContextKey key) const = 0;
    virtual bool isAnimated() const = 0;
    /// Ends the transition (false: it was cancelled and is undone). Later calls do nothing.
    virtual void completeTransition(bool didComplete) = 0;
};
using ContextTransitioningPtr = std::shared_ptr<ViewControllerContextTransitioning>;

/// An animator of a modal presentation or dismissal.
class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;

    virtual double transitionDuration(const ContextTransitioningPtr& context) = 0;
    /// Arranges the views in the container, animates them and calls completeTransition at the end.
    virtual void animateTransition(const ContextTransitioningPtr& context) = 0;
};
using AnimatedTransitioningPtr = std::shared_ptr<ViewControllerAnimatedTransitioning>;

/// What a presented controller's transitioning delegate is asked for; none means the platform's own slide.
class ViewControllerTransitioningDelegate {
public:
    virtual ~ViewControllerTransitioningDelegate() = default;

    virtual AnimatedTransitioningPtr
    animationControllerForPresentedController(const ViewControllerPtr& /*presented*/,
                                              const ViewControllerPtr& /*presenting*/,
                                              const ViewControllerPtr& /*source*/) {
        return nullptr;
    }
    virtual AnimatedTransitioningPtr
    animationControllerForDismissedController(const ViewControllerPtr& /*dismissed*/) {
        return nullptr;
    }
};

} // namespace ui
