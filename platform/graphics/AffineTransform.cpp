/*
 * Builds, combines and inverts 2-D transforms, treating points as row vectors, so the left factor
 * of a product acts first.
 */
#include "platform/graphics/AffineTransform.h"

#include <cmath>

namespace graphics {

AffineTransform AffineTransform::makeTranslation(float tx, float ty) {
    return {1, 0, 0, 1, tx, ty};
}

AffineTransform AffineTransform::makeScale(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}

// A quarter turn takes (1, 0) to about (0, 1).
AffineTransform AffineTransform::makeRotation(float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// Scaling by 2 and then translating by 10 takes x = 3 to 6, then 16.
AffineTransform AffineTransform::concatenating(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

// The new step goes on the left and so acts first: scale 2 translatedBy 10 takes x = 3 to 13, then
// 26.
AffineTransform AffineTransform::translatedBy(float x, float y) const {
    return makeTranslation(x, y).concatenating(*this);
}

AffineTransform AffineTransform::scaledBy(float sx, float sy) const {
    return makeScale(sx, sy).concatenating(*this);
}

AffineTransform AffineTransform::rotatedBy(float angle) const {
    return makeRotation(angle).concatenating(*this);
}

bool AffineTransform::isInvertible() const {
    const float determinant = a * d - b * c;
    // The finite test also rejects NaN, which would pass the comparison with zero.
    return determinant != 0 && std::isfinite(determinant);
}

AffineTransform AffineTransform::inverted() const {
    if (!isInvertible()) {
        return *this;
    }
    const float determinant = a * d - b * c;
    const float ia = d / determinant;
    const float ib = -b / determinant;
    const float ic = -c / determinant;
    const float id = a / determinant;
    // The offset is undone through the inverse matrix: scale 2 with tx 10 gives scale 0.5 with tx
    // -5.
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

// Compares exactly, so rounding left by earlier steps makes this false.
bool AffineTransform::isIdentity() const {
    return *this == AffineTransform{};
}

} // namespace graphics
