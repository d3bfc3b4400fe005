/*
 * Builds, combines, inverts and applies 4×4 matrices under the row-vector convention. The
 * factories start from the identity and fill in only the entries they need. The translatedBy,
 * scaledBy and rotatedBy methods put a new matrix in front of the receiver through concatenating,
 * so the new step acts first. Generic loops reach the named fields through at(), while the 2-D
 * operations read the fields directly.
 */
#include "platform/graphics/Transform3D.h"

#include <cmath>

namespace graphics {

Transform3D Transform3D::makeTranslation(float tx, float ty, float tz) {
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::makeScale(float sx, float sy, float sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

// Rodrigues' formula, laid out for row vectors. A quarter turn about z has c = 0 and s = 1, so m12
// = 1 and m21 = -1, and (1, 0) maps to (0, 1).
Transform3D Transform3D::makeRotation(float angle, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // Dividing by a zero or non-finite length would spread NaN or false zeros through the matrix.
    if (length == 0 || !std::isfinite(length)) {
        return {};
    }
    x /= length;
    y /= length;
    z /= length;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 1 - c;
    Transform3D t;
    t.m11 = c + k * x * x;
    t.m12 = k * x * y + s * z;
    t.m13 = k * x * z - s * y;
    t.m21 = k * x * y - s * z;
    t.m22 = c + k * y * y;
    t.m23 = k * y * z + s * x;
    t.m31 = k * x * z + s * y;
    t.m32 = k * y * z - s * x;
    t.m33 = c + k * z * z;
    return t;
}

Transform3D Transform3D::makeAffineTransform(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

namespace {
// Member pointers in row-major order allow indexing without treating separate fields as an array:
// row 3, column 0 is element 12, m41.
constexpr float Transform3D::*kElements[16] = {
    &Transform3D::m11, &Transform3D::m12, &Transform3D::m13, &Transform3D::m14,
    &Transform3D::m21, &Transform3D::m22, &Transform3D::m23, &Transform3D::m24,
    &Transform3D::m31, &Transform3D::m32, &Transform3D::m33, &Transform3D::m34,
    &Transform3D::m41, &Transform3D::m42, &Transform3D::m43, &Transform3D::m44};
} // namespace

// Row and column must be 0 to 3; neither overload checks them.
float Transform3D::at(int row, int column) const {
    return this->*kElements[row * 4 + column];
}

float& Transform3D::at(int row, int column) {
    return this->*kElements[row * 4 + column];
}

// Entry (row, column) is this row times that column of `then`. A separate result keeps both inputs
// intact, so a transform may be concatenated with itself.
Transform3D Transform3D::concatenating(const Transform3D& then) const {
    Transform3D result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += at(row, k) * then.at(k, column);
            }
            result.at(row, column) = sum;
        }
    }
    return result;
}

// The offset passes through the existing transform: after a scale by 2, translating by 10 gives
// m41 = 20.
Transform3D Transform3D::translatedBy(float tx, float ty, float tz) const {
    return makeTranslation(tx, ty, tz).concatenating(*this);
}

Transform3D Transform3D::scaledBy(float sx, float sy, float sz) const {
    return makeScale(sx, sy, sz).concatenating(*this);
}

Transform3D Transform3D::rotatedBy(float angle, float x, float y, float z) const {
    return makeRotation(angle, x, y, z).concatenating(*this);
}

// Row operations turn the left half into the identity while the right half, which starts as the
// identity, becomes the inverse.
Transform3D Transform3D::inverted() const {
    // Gauss-Jordan elimination with partial pivoting, in double for headroom.
    double m[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            m[row][column] = at(row, column);
            m[row][column + 4] = row == column ? 1 : 0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        // Taking the largest entry limits rounding error and handles a zero on the diagonal, as
        // when m11 is 0 but m21 is 1.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(m[row][column]) > std::fabs(m[pivot][column])) {
                pivot = row;
            }
        }
        // No usable pivot means no inverse; the receiver is still intact because the work happens
        // in m.
        if (m[pivot][column] == 0 || !std::isfinite(m[pivot][column])) {
            return *this;
        }
        for (int k = 0; k < 8; ++k) {
            std::swap(m[column][k], m[pivot][k]);
        }
        // Saved first, because the loop overwrites this entry with 1.
        const double divisor = m[column][column];
        for (int k = 0; k < 8; ++k) {
            m[column][k] /= divisor;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column) {
                continue;
            }
            // Saved as well: the subtraction clears this very entry partway through the loop.
            const double factor = m[row][column];
            for (int k = 0; k < 8; ++k) {
                m[row][k] -= factor * m[column][k];
            }
        }
    }
    Transform3D result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.at(row, column) = static_cast<float>(m[row][column + 4]);
        }
    }
    return result;
}

bool Transform3D::isIdentity() const {
    return *this == Transform3D{};
}

// Compares exactly, so tiny rounding residue in a fixed entry makes this false.
bool Transform3D::isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
           m43 == 0 && m44 == 1;
}

AffineTransform Transform3D::affineTransform() const {
    return {m11, m12, m21, m22, m41, m42};
}

// With z = 0, the third row drops out. m34 therefore acts only after concatenation has carried it
// into m14 or m24, as a tilt followed by perspective does.
Point Transform3D::apply(Point point) const {
    const float x = point.x * m11 + point.y * m21 + m41;
    const float y = point.x * m12 + point.y * m22 + m42;
    const float w = point.x * m14 + point.y * m24 + m44;
    // Such a point has no finite projection, so its undivided coordinates are returned.
    if (w == 0) {
        return {x, y};
    }
    return {x / w, y / w};
}

} // namespace graphics
