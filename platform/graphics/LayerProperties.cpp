/*
 * Works out where a layer's bounds land in its superlayer.
 */
#include "platform/graphics/LayerProperties.h"

namespace graphics {

AffineTransform LayerProperties::transformToSuperlayer() const {
    // For bounds of 100 by 40 at the origin and anchor 0.5, 0.5, point (50, 20) becomes the pivot
    // and ends up at position.
    const float anchorX = bounds.origin.x + anchorPoint.x * bounds.size.width;
    const float anchorY = bounds.origin.y + anchorPoint.y * bounds.size.height;
    return AffineTransform::makeTranslation(-anchorX, -anchorY)
        .concatenating(transform.affineTransform())
        .concatenating(AffineTransform::makeTranslation(position.x, position.y));
}

Rect LayerProperties::frame() const {
    return bounds.applying(transformToSuperlayer());
}

} // namespace graphics
