#pragma once

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

namespace render {

/// A rectangle of whole device pixels, half-open on its maximum edges.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    /// The pixels `rect` (in points) touches at `scale` pixels per point.
    static PixelRect roundingOut(const graphics::Rect& rect, float scale);
    /// The pixels `rect` (in points) covers whole at `scale` pixels per point.
    static PixelRect roundingIn(const graphics::Rect& rect, float scale);

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const;
    PixelRect intersection(const PixelRect& other) const;
    PixelRect unionWith(const PixelRect& other) const;
    bool intersects(const PixelRect& other) const { return !intersection(other).isEmpty(); }
    bool contains(const PixelRect& other) const;
    /// Overlapping or sharing an edge.
    bool touches(const PixelRect& other) const;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The pixels of a frame that must be painted again, as a few disjoint rectangles within the window.
class DamageRegion {
public:
    /// Beyond this many rectangles the two that waste the fewest pixels together are merged.
    static constexpr std::size_t kMaxRects = 4;

    explicit DamageRegion(PixelRect window = {}) : window_(window) {}

    void add(const PixelRect& rect);
    void add(const graphics::Rect& points, float scale) { add(PixelRect::roundingOut(points, scale)); }
    void addWholeWindow() { add(window_); }

    bool isEmpty() const { return rects_.empty(); }
    bool intersects(const PixelRect& rect) const;
    bool contains(const PixelRect& rect) const;
    const std::vector<PixelRect>& rects() const { return rects_; }
    /// The smallest rectangle holding every damaged pixel (empty when none is).
    PixelRect bounds() const;
    std::int64_t area() const;
    const PixelRect& window() const { return window_; }

private:
    void mergeCheapestPair();

    PixelRect window_;
    std::vector<PixelRect> rects_;
};

} // namespace render
