#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"

namespace graphics {

/// A 4×4 transform of row vectors: (x, y, z, 1)·M, then divided by w. Translation sits in m41..m43 and
/// the perspective term in m34, so the affine transform (a, b, c, d, tx, ty) is m11, m12, m21, m22, m41, m42.
class Transform3D {
public:
    float m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    float m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    float m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    float m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D makeTranslation(float tx, float ty, float tz);
    static Transform3D makeScale(float sx, float sy, float sz);
    /// Rotation by `angle` radians about the axis (x, y, z); a zero axis gives the identity.
    static Transform3D makeRotation(float angle, float x, float y, float z);
    static Transform3D makeAffineTransform(const AffineTransform& transform);

    /// This transform followed by `then`: the receiver applies first.
    Transform3D concatenating(const Transform3D& then) const;
    Transform3D translatedBy(float tx, float ty, float tz) const;
    Transform3D scaledBy(float sx, float sy, float sz) const;
    Transform3D rotatedBy(float angle, float x, float y, float z) const;
    /// The inverse; a singular transform comes back unchanged.
    Transform3D inverted() const;

    bool isIdentity() const;
    /// True when the matrix is exactly an affine transform embedded in 3-D.
    bool isAffine() const;
    /// The 2-D part (m11, m12, m21, m22, m41, m42), whatever the other entries hold.
    AffineTransform affineTransform() const;

    /// Maps a point of the z = 0 plane and projects it back onto that plane.
    Point apply(Point point) const;

    /// Element by element, row-major (row and column from 0).
    float at(int row, int column) const;
    float& at(int row, int column);

    friend bool operator==(const Transform3D&, const Transform3D&) = default;
};

} // namespace graphics
