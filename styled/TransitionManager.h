#pragma once

#include "styled/ModalTransitionAnimator.h"

namespace styled {

/// Slides the presented screen up from below while the presenting one shrinks to 0.8 and fades to half.
class TransitionManager : public ModalTransitionAnimator {
public:
    static constexpr double kDefaultDuration = 0.3;

    TransitionManager() : ModalTransitionAnimator(kDefaultDuration) {}

protected:
    Animations arrangePresenting(const ui::ViewPtr& container, const ui::ViewPtr& from,
                                 const ui::ViewPtr& to) override;
    Animations arrangeDismissing(const ui::ViewPtr& container, const ui::ViewPtr& from,
                                 const ui::ViewPtr& to) override;
};

} // namespace styled
