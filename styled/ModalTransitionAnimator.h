#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/ui/controllers/ViewControllerTransitioning.h"

#include <functional>

namespace styled {

/// Both the transitioning delegate of a presented screen and its animator, so one object animates the
/// presentation and the dismissal. Subclasses arrange the views and give the animated end state.
class ModalTransitionAnimator : public foundation::RuntimeObject,
                                public ui::ViewControllerTransitioningDelegate,
                                public ui::ViewControllerAnimatedTransitioning {
public:
    bool isPresenting() const { return isPresenting_; }
    void setIsPresenting(bool presenting) { isPresenting_ = presenting; }
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }

    void animateTransition(const ui::ContextTransitioningPtr& context) override;
    double transitionDuration(const ui::ContextTransitioningPtr& context) override;
    ui::AnimatedTransitioningPtr
    animationControllerForPresentedController(const ui::ViewControllerPtr& presented,
                                              const ui::ViewControllerPtr& presenting,
                                              const ui::ViewControllerPtr& source) override;
    ui::AnimatedTransitioningPtr
    animationControllerForDismissedController(const ui::ViewControllerPtr& dismissed) override;

protected:
    explicit ModalTransitionAnimator(double duration) : duration_(duration) {}

    using Animations = std::function<void()>;
    /// Puts the views in the container in their start state; returns the closure that sets the end state.
    virtual Animations arrangePresenting(const ui::ViewPtr& container, const ui::ViewPtr& from,
                                         const ui::ViewPtr& to) = 0;
    virtual Animations arrangeDismissing(const ui::ViewPtr& container, const ui::ViewPtr& from,
                                         const ui::ViewPtr& to) = 0;

private:
    std::shared_ptr<ModalTransitionAnimator> self();

    bool isPresenting_ = true;
    double duration_;
};

} // namespace styled
