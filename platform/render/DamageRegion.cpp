/*
 * Turns rectangles in points into whole device pixels and gathers them into a short list of
 * damaged rectangles. What add() receives is cut to the window, joined with the stored rectangles
 * it touches and appended; when the list grows past its limit, the pair that wastes least is
 * joined and goes through add() again. The queries rely on the stored rectangles being non-empty,
 * within the window and apart from one another.
 */
#include "platform/render/DamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

namespace {

int clampedPixel(double value) {
    // Converting a double beyond int's range is undefined, so the value is clamped first. Edges
    // within 2^24 either way also keep a width within 2^25 and an area within 2^50.
    constexpr double kLimit = 1 << 24;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

namespace {

/// The rectangle's edges in pixels, each rounded by `low` or `high`; empty for a rectangle that touches
/// nothing.
template <typename Round>
PixelRect roundedPixels(const graphics::Rect& rect, float scale, Round low, Round high) {
    if (rect.isNull() || rect.isEmpty()) {
        return {};
    }
    const graphics::Rect r = rect.standardized();
    // Not a number fails every comparison; such a rectangle touches nothing.
    if (!(std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.maxX()) &&
          std::isfinite(r.maxY()))) {
        return {};
    }
    // At scale 2, edges 0.3 and 2.2 become 0.6 and 4.4: rounding out gives 0 to 5, rounding in 1
    // to 4. Rounding in a sliver from 0.1 to 0.4 gives 1 to 0, which isEmpty() reports as empty.
    return {clampedPixel(low(static_cast<double>(r.minX()) * scale)),
            clampedPixel(low(static_cast<double>(r.minY()) * scale)),
            clampedPixel(high(static_cast<double>(r.maxX()) * scale)),
            clampedPixel(high(static_cast<double>(r.maxY()) * scale))};
}

double roundDown(double value) {
    return std::floor(value);
}

double roundUp(double value) {
    return std::ceil(value);
}

} // namespace

PixelRect PixelRect::roundingOut(const graphics::Rect& rect, float scale) {
    return roundedPixels(rect, scale, roundDown, roundUp);
}

PixelRect PixelRect::roundingIn(const graphics::Rect& rect, float scale) {
    return roundedPixels(rect, scale, roundUp, roundDown);
}

std::int64_t PixelRect::area() const {
    return isEmpty() ? 0 : static_cast<std::int64_t>(x1 - x0) * (y1 - y0);
}

PixelRect PixelRect::intersection(const PixelRect& other) const {
    const PixelRect result{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                           std::min(y1, other.y1)};
    // Rectangles that miss each other leave inverted edges; returning the default one makes such
    // results compare equal.
    return result.isEmpty() ? PixelRect{} : result;
}

PixelRect PixelRect::unionWith(const PixelRect& other) const {
    // The zero edges of an empty rectangle would otherwise stretch the union to the window's
    // origin.
    if (isEmpty()) {
        return other;
    }
    if (other.isEmpty()) {
        return *this;
    }
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

bool PixelRect::contains(const PixelRect& other) const {
    return other.isEmpty() || (x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1);
}

bool PixelRect::touches(const PixelRect& other) const {
    return !isEmpty() && !other.isEmpty() && x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 &&
           other.y0 <= y1;
}

void DamageRegion::add(const PixelRect& rect) {
    PixelRect grown = rect.intersection(window_);
    if (grown.isEmpty()) {
        return;
    }
    // Swallow every rectangle the new one meets, again after each growth, so the rest stay disjoint.
    for (auto it = rects_.begin(); it != rects_.end();) {
        if (it->touches(grown)) {
            grown = grown.unionWith(*it);
            rects_.erase(it);
            // The grown rectangle may now reach ones already passed, and erasing invalidated the
            // iterator.
            it = rects_.begin();
        } else {
            ++it;
        }
    }
    rects_.push_back(grown);
    if (rects_.size() > kMaxRects) {
        mergeCheapestPair();
    }
}

void DamageRegion::mergeCheapestPair() {
    std::size_t first = 0;
    std::size_t second = 1;
    std::int64_t leastWaste = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
            // Pixels the joined rectangle would repaint needlessly: 0 to 10 and 20 to 30 across,
            // both 10 high, waste 300 - 100 - 100 = 100.
            const std::int64_t waste =
                rects_[i].unionWith(rects_[j]).area() - rects_[i].area() - rects_[j].area();
            if (waste < leastWaste) {
                leastWaste = waste;
                first = i;
                second = j;
            }
        }
    }
    const PixelRect merged = rects_[first].unionWith(rects_[second]);
    // The later index goes first, so that the earlier one still points at its rectangle.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(second));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(first));
    // The joined rectangle may touch others, so it is added like a new one; with two gone, the
    // limit holds.
    add(merged);
}

bool DamageRegion::intersects(const PixelRect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& r) { return r.intersects(rect); });
}

bool DamageRegion::contains(const PixelRect& rect) const {
    const PixelRect inside = rect.intersection(window_);
    // Testing them one by one is enough: stored rectangles never touch, so no two can cover one
    // rectangle between them.
    return inside.isEmpty() ||
           std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& r) { return r.contains(inside); });
}

PixelRect DamageRegion::bounds() const {
    PixelRect result;
    for (const PixelRect& rect : rects_) {
        result = result.unionWith(rect);
    }
    return result;
}

std::int64_t DamageRegion::area() const {
    std::int64_t total = 0;
    for (const PixelRect& rect : rects_) {
        // Nothing is counted twice, as the rectangles are disjoint.
        total += rect.area();
    }
    return total;
}

} // namespace render
