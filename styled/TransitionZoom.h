#pragma once

#include "styled/ModalTransitionAnimator.h"

namespace styled {

/// Zooms the presented screen in from twice its size while the presenting one shrinks to half and fades.
class TransitionZoom : public ModalTransitionAnimator {
public:
    static constexpr double kDefaultDuration = 0.4;

    TransitionZoom() : ModalTransitionAnimator(kDefaultDuration) {}

protected:
    Animations arrangePresenting(const ui::ViewPtr& container, const ui::ViewPtr& from,
                                 const ui::ViewPtr& to) override;
    Animations arrangeDismissing(const ui::ViewPtr& container, const ui::ViewPtr& from,
                                 const ui::ViewPtr& to) override;
};

} // namespace styled
