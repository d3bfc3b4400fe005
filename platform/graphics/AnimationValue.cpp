/*
 * Blends, adds and subtracts animation values by running one float operation over matching
 * components. combine() checks that both operands hold the same kind, then has Componentwise apply
 * the operation to each float. Interpolation treats a transform as sixteen plain numbers, while
 * adding and subtracting leave before combine() and compose matrices instead.
 */
#include "platform/graphics/AnimationValue.h"

namespace graphics {

namespace {

// The fraction is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20 at 1.5 gives
// 25.
float mix(float from, float to, double fraction) {
    return static_cast<float>(from + (static_cast<double>(to) - from) * fraction);
}

// One component-wise operation over every kind; transforms are handled by the caller.
template <typename Op> struct Componentwise {
    Op op;
    float operator()(float a, float b) const { return op(a, b); }
    Point operator()(Point a, Point b) const { return {op(a.x, b.x), op(a.y, b.y)}; }
    Size operator()(Size a, Size b) const { return {op(a.width, b.width), op(a.height, b.height)}; }
    Rect operator()(const Rect& a, const Rect& b) const {
        return {(*this)(a.origin, b.origin), (*this)(a.size, b.size)};
    }
    Color operator()(const Color& a, const Color& b) const {
        return {op(a.red, b.red), op(a.green, b.green), op(a.blue, b.blue), op(a.alpha, b.alpha)};
    }
    Transform3D operator()(const Transform3D& a, const Transform3D& b) const {
        Transform3D result;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                result.at(row, column) = op(a.at(row, column), b.at(row, column));
            }
        }
        return result;
    }
};

template <typename Op>
std::optional<AnimationValue> combine(const AnimationValue& a, const AnimationValue& b,
                                      Componentwise<Op> combiner) {
    // The visitor below dereferences b.get<T>() without a test, and that pointer is null unless
    // both variants hold the same alternative.
    if (a.storage().index() != b.storage().index()) {
        return std::nullopt;
    }
    return std::visit(
        [&](const auto& left) -> AnimationValue {
            using T = std::decay_t<decltype(left)>;
            return AnimationValue(combiner(left, *b.get<T>()));
        },
        a.storage());
}

template <typename Op> Componentwise<Op> componentwise(Op op) {
    return Componentwise<Op>{op};
}

} // namespace

std::optional<AnimationValue> AnimationValue::interpolate(const AnimationValue& from,
                                                          const AnimationValue& to, double fraction) {
    return combine(from, to, componentwise([fraction](float a, float b) { return mix(a, b, fraction); }));
}

std::optional<AnimationValue> AnimationValue::adding(const AnimationValue& other) const {
    // Transforms must not reach the element-wise sum: identity plus identity would put 2 on the
    // diagonal, while concatenating leaves the identity.
    if (const auto* transform = get<Transform3D>(); transform && other.holds<Transform3D>()) {
        return AnimationValue(transform->concatenating(*other.get<Transform3D>()));
    }
    return combine(*this, other, componentwise([](float a, float b) { return a + b; }));
}

std::optional<AnimationValue> AnimationValue::subtracting(const AnimationValue& other) const {
    if (const auto* transform = get<Transform3D>(); transform && other.holds<Transform3D>()) {
        // This undoes adding(): a, then b, then the inverse of b gives a again up to rounding,
        // provided b has an inverse.
        return AnimationValue(transform->concatenating(other.get<Transform3D>()->inverted()));
    }
    return combine(*this, other, componentwise([](float a, float b) { return a - b; }));
}

} // namespace graphics
