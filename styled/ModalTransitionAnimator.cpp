/*
 * Runs a modal presentation or dismissal with one shared object. The delegate callbacks record the
 * direction and return this same object as animator; animateTransition then reads that direction,
 * has the subclass arrange the views, and animates to the end state.
 */
#include "styled/ModalTransitionAnimator.h"

#include "animation/MotionAnimation.h"
#include "styled/UIHelpers.h"

namespace styled {

// Needs the object to be owned by a shared_ptr already, as shared_from_this requires.
std::shared_ptr<ModalTransitionAnimator> ModalTransitionAnimator::self() {
    return std::static_pointer_cast<ModalTransitionAnimator>(shared_from_this());
}

void ModalTransitionAnimator::animateTransition(const ui::ContextTransitioningPtr& context) {
    ui::ViewPtr container = context->containerView();
    ui::ViewPtr from = context->viewForKey(ui::TransitionContextKey::From);
    ui::ViewPtr to = context->viewForKey(ui::TransitionContextKey::To);
    // A context short of a view animates nothing, but the transition still ends on time so the screens
    // are never left halfway.
    if (container && from && to) {
        // The arrange call sets the start state immediately, while the closure it returns runs
        // later inside the animation.
        Animations animations =
            isPresenting_ ? arrangePresenting(container, from, to) : arrangeDismissing(container, from, to);
        animation::MotionAnimation::runEaseInOut(duration_, animations);
    }
    // Completion is timed by its own delay of the same duration, not by the animation's end. The
    // closure holds the context until then.
    runAfterDelay(duration_, [context] { context->completeTransition(true); });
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
