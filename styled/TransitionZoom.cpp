/*
 * Sets up a zoom with a cross-fade and returns a closure holding the end state. Start values are
 * assigned before the return, so the animation has something to move away from.
 */
#include "styled/TransitionZoom.h"

namespace styled {

using graphics::AffineTransform;

TransitionZoom::Animations TransitionZoom::arrangePresenting(const ui::ViewPtr& container,
                                                             const ui::ViewPtr& from, const ui::ViewPtr& to) {
    container->addSubview(from);
    container->addSubview(to);
    to->setAlpha(0);
    to->setTransform(AffineTransform::makeScale(2, 2));
    return [from, to] {
        from->setTransform(AffineTransform::makeScale(0.5f, 0.5f));
        from->setAlpha(0);
        to->setTransform(AffineTransform::identity());
        to->setAlpha(1);
    };
}

TransitionZoom::Animations TransitionZoom::arrangeDismissing(const ui::ViewPtr& container,
                                                             const ui::ViewPtr& from, const ui::ViewPtr& to) {
    // The order is the reverse of presenting: the leaving screen goes on top, so it grows and
    // fades out over the one coming back.
    container->addSubview(to);
    container->addSubview(from);
    return [from, to] {
        from->setTransform(AffineTransform::makeScale(2, 2));
        from->setAlpha(0);
        // A scale of 1 by 1 is the identity, so the returning screen ends at its natural size.
        to->setTransform(AffineTransform::makeScale(1, 1));
        to->setAlpha(1);
    };
}

} // namespace styled
