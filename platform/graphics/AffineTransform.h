#pragma once

#include "platform/graphics/Geometry.h"

namespace graphics {

/// A 2-D affine transform: a point (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
class AffineTransform {
public:
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeTranslation(float tx, float ty);
    static AffineTransform makeScale(float sx, float sy);
    /// Counter-clockwise in a y-up space, clockwise on screen (y points down); radians.
    static AffineTransform makeRotation(float angle);

    /// This transform followed by `then`: the receiver applies first.
    AffineTransform concatenating(const AffineTransform& then) const;
    /// A translation/scale/rotation applied before the receiver.
    AffineTransform translatedBy(float tx, float ty) const;
    AffineTransform scaledBy(float sx, float sy) const;
    AffineTransform rotatedBy(float angle) const;
    /// The inverse; a singular transform comes back unchanged.
    AffineTransform inverted() const;
    bool isInvertible() const;
    bool isIdentity() const;

    Point apply(Point point) const { return point.applying(*this); }
    Rect apply(const Rect& rect) const { return rect.applying(*this); }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace graphics
