#pragma once

namespace graphics {

class AffineTransform;

/// A point in points (the graphics scalar is single precision).
struct Point {
    float x = 0;
    float y = 0;

    static Point zero() { return {}; }
    Point applying(const AffineTransform& transform) const;
    friend bool operator==(const Point&, const Point&) = default;
};

/// A width and a height.
struct Size {
    float width = 0;
    float height = 0;

    static Size zero() { return {}; }
    /// Applies the linear part of the transform (no translation), as sizes are distances.
    Size applying(const AffineTransform& transform) const;
    friend bool operator==(const Size&, const Size&) = default;
};

/// Distances by which a rectangle's edges move inwards.
struct EdgeInsets {
    float top = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;

    static EdgeInsets zero() { return {}; }
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

/// A rectangle by origin and size. A negative size is allowed and read through standardized();
/// the null rectangle (infinite origin) is what an empty intersection gives.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point origin, Size size) : origin(origin), size(size) {}
    Rect(float x, float y, float width, float height) : origin{x, y}, size{width, height} {}

    static Rect zero() { return {}; }
    static Rect null();

    /// The same rectangle with a non-negative width and height.
    Rect standardized() const;
    float minX() const;
    float midX() const;
    float maxX() const;
    float minY() const;
    float midY() const;
    float maxY() const;
    /// The absolute width and height (0 for the null rectangle).
    float width() const;
    float height() const;

    bool isNull() const;
    /// Null, or zero width or height.
    bool isEmpty() const;

    /// Each side moves inwards by dx/dy (outwards when negative); null when the result has negative size.
    Rect insetBy(float dx, float dy) const;
    Rect insetBy(const EdgeInsets& insets) const;
    Rect offsetBy(float dx, float dy) const;
    /// Half-open on the maximum edges; nothing is inside an empty or null rectangle.
    bool contains(Point point) const;
    bool contains(const Rect& other) const;
    bool intersects(const Rect& other) const;
    /// Null when the two do not overlap (rectangles that only touch do not).
    Rect intersection(const Rect& other) const;
    /// The smallest rectangle holding both; a null operand is ignored.
    Rect unionWith(const Rect& other) const;
    /// The bounding box of the four transformed corners.
    Rect applying(const AffineTransform& transform) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace graphics
