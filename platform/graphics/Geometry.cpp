/*
 * Applies affine transforms to points, sizes and rectangles and does the rectangle arithmetic.
 * Sizes may be negative, so the edge getters read through standardized(), and the containment,
 * intersection and union code builds on those getters instead of the raw fields. Intersection and
 * union handle null operands before computing, since subtracting infinite edges would give NaN.
 */
#include "platform/graphics/Geometry.h"

#include "platform/graphics/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphics {

// A unit step along x lands on (a, b) and one along y on (c, d); the translation is added last.
Point Point::applying(const AffineTransform& t) const {
    return {t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty};
}

Size Size::applying(const AffineTransform& t) const {
    return {t.a * width + t.c * height, t.b * width + t.d * height};
}

Rect Rect::null() {
    const float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, 0, 0};
}

Rect Rect::standardized() const {
    if (isNull()) {
        return *this;
    }
    Rect r = *this;
    if (r.size.width < 0) {
        // The origin moves while the width is still negative: x 10 with width -4 becomes x 6 with
        // width 4.
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

float Rect::minX() const {
    return standardized().origin.x;
}
float Rect::midX() const {
    return minX() + width() / 2;
}
float Rect::maxX() const {
    return minX() + width();
}
float Rect::minY() const {
    return standardized().origin.y;
}
float Rect::midY() const {
    return minY() + height() / 2;
}
float Rect::maxY() const {
    return minY() + height();
}
float Rect::width() const {
    return isNull() ? 0 : std::fabs(size.width);
}
float Rect::height() const {
    return isNull() ? 0 : std::fabs(size.height);
}

bool Rect::isNull() const {
    // One infinite coordinate of either sign is enough; the size plays no part.
    return std::isinf(origin.x) || std::isinf(origin.y);
}

bool Rect::isEmpty() const {
    return isNull() || size.width == 0 || size.height == 0;
}

Rect Rect::insetBy(float dx, float dy) const {
    if (isNull()) {
        return *this;
    }
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    // Only a negative size gives null: a width of 10 inset by 5 leaves an empty rectangle with a
    // position, inset by 6 gives null.
    if (r.size.width < 0 || r.size.height < 0) {
        return null();
    }
    return r;
}

Rect Rect::insetBy(const EdgeInsets& insets) const {
    Rect r = standardized();
    return {r.origin.x + insets.left, r.origin.y + insets.top, r.size.width - insets.left - insets.right,
            r.size.height - insets.top - insets.bottom};
}

Rect Rect::offsetBy(float dx, float dy) const {
    if (isNull()) {
        return *this;
    }
    // The size keeps its sign here, so a rectangle with negative width stays unstandardized.
    return {origin.x + dx, origin.y + dy, size.width, size.height};
}

bool Rect::contains(Point point) const {
    if (isEmpty()) {
        return false;
    }
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return false;
    }
    // Edges may coincide, so a rectangle contains itself, and an empty one can be contained
    // although it holds no point.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isNull();
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return null();
    }
    const float x0 = std::max(minX(), other.minX());
    const float y0 = std::max(minY(), other.minY());
    const float x1 = std::min(maxX(), other.maxX());
    const float y1 = std::min(maxY(), other.maxY());
    // Rectangles spanning 0 to 10 and 10 to 20 give x0 = x1 = 10 and so null; an empty operand
    // fails the same way, which makes intersects() false for it.
    if (x1 <= x0 || y1 <= y0) {
        return null();
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& other) const {
    if (isNull()) {
        // Only null is ignored: an empty rectangle with a finite origin still stretches the union
        // to its position.
        return other.standardized();
    }
    if (other.isNull()) {
        return standardized();
    }
    const float x0 = std::min(minX(), other.minX());
    const float y0 = std::min(minY(), other.minY());
    const float x1 = std::max(maxX(), other.maxX());
    const float y1 = std::max(maxY(), other.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::applying(const AffineTransform& transform) const {
    if (isNull()) {
        return *this;
    }
    // Rotation or shear can make any corner the outermost, so all four are needed: a 10 by 10
    // square turned 45 degrees needs a box about 14.14 wide.
    const Point corners[] = {{minX(), minY()}, {maxX(), minY()}, {minX(), maxY()}, {maxX(), maxY()}};
    // Starting from a transformed corner instead of zero keeps the coordinate origin out of the
    // box.
    Point first = corners[0].applying(transform);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const Point& corner : corners) {
        const Point p = corner.applying(transform);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace graphics
