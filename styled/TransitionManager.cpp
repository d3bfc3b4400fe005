/*
 * Sets up the start state of a slide transition and returns a closure that sets the end state.
 * Whatever is assigned before the return takes effect at once; only the changes inside the closure
 * are left for the animation.
 */
#include "styled/TransitionManager.h"

namespace styled {

using graphics::AffineTransform;

TransitionManager::Animations TransitionManager::arrangePresenting(const ui::ViewPtr& container,
                                                                   const ui::ViewPtr& from,
                                                                   const ui::ViewPtr& to) {
    to->setFrame(container->bounds());
    // The frame is set first, while the transform is still untouched. In a container 800 high the
    // screen then starts 800 lower, just below the visible area.
    to->setTransform(AffineTransform::makeTranslation(0, container->frame().size.height));
    container->addSubview(from);
    container->addSubview(to);
    return [from, to] {
        from->setTransform(AffineTransform::makeScale(0.8f, 0.8f));
        from->setAlpha(0.5f);
        to->setTransform(AffineTransform::identity());
    };
}

TransitionManager::Animations TransitionManager::arrangeDismissing(const ui::ViewPtr& container,
                                                                   const ui::ViewPtr& from,
                                                                   const ui::ViewPtr& to) {
    // The frame is set under the identity transform, then the scaled look is put back for the animation.
    const AffineTransform transform = to->transform();
    to->setTransform(AffineTransform::identity());
    to->setFrame(container->bounds());
    to->setTransform(transform);
    container->addSubview(to);
    // Added last, the leaving screen lies on top and uncovers the other as it slides down.
    container->addSubview(from);
    return [from, to] {
        from->setTransform(AffineTransform::makeTranslation(0, from->frame().size.height));
        to->setTransform(AffineTransform::identity());
        to->setAlpha(1);
    };
}

} // namespace styled
