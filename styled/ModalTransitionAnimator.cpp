#include "styled/ModalTransitionAnimator.h"

#include "animation/MotionAnimation.h"
#include "styled/UIHelpers.h"

#include <cmath>

namespace styled {

std::shared_ptr<ModalTransitionAnimator> ModalTransitionAnimator::self() {
    if (std::shared_ptr<foundation::RuntimeObject> owner = weak_from_this().lock())
        return std::static_pointer_cast<ModalTransitionAnimator>(owner);
    // An animator its user keeps by value: the pointer does not own it.
    return std::shared_ptr<ModalTransitionAnimator>(std::shared_ptr<void>(), this);
}

void ModalTransitionAnimator::animateTransition(const ui::ContextTransitioningPtr& context) {
    ui::ViewPtr container = context->containerView();
    ui::ViewPtr from = context->viewForKey(ui::TransitionContextKey::From);
    ui::ViewPtr to = context->viewForKey(ui::TransitionContextKey::To);
    // A duration without an end (not a number, infinite) would never finish: such a transition is instant.
    const double length = std::isfinite(duration_) ? duration_ : 0;
    // A context short of a view animates nothing, but the transition still ends on time so the screens
    // are never left halfway.
    if (container && from && to) {
        Animations animations =
            isPresenting_ ? arrangePresenting(container, from, to) : arrangeDismissing(container, from, to);
        animation::MotionAnimation::runEaseInOut(length, animations);
    }
    runAfterDelay(length, [context] { context->completeTransition(true); });
}

double ModalTransitionAnimator::transitionDuration(const ui::ContextTransitioningPtr& /*context*/) {
    return duration_;
}

ui::AnimatedTransitioningPtr ModalTransitionAnimator::animationControllerForPresentedController(
    const ui::ViewControllerPtr& /*presented*/, const ui::ViewControllerPtr& /*presenting*/,
    const ui::ViewControllerPtr& /*source*/) {
    isPresenting_ = true;
    return self();
}

ui::AnimatedTransitioningPtr ModalTransitionAnimator::animationControllerForDismissedController(
    const ui::ViewControllerPtr& /*dismissed*/) {
    isPresenting_ = false;
    return self();
}

} // namespace styled
