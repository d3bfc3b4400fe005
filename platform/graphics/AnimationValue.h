#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Transform3D.h"

#include <optional>
#include <type_traits>
#include <variant>

namespace graphics {

/// The value of an animated key path: a number, point, size, rectangle, colour or 3-D transform.
class AnimationValue {
public:
    using Storage = std::variant<float, Point, Size, Rect, Color, Transform3D>;

    template <typename Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
    AnimationValue(Number number) : storage_(static_cast<float>(number)) {}
    AnimationValue(Point point) : storage_(point) {}
    AnimationValue(Size size) : storage_(size) {}
    AnimationValue(Rect rect) : storage_(rect) {}
    AnimationValue(Color color) : storage_(color) {}
    AnimationValue(Transform3D transform) : storage_(transform) {}
    AnimationValue(const AffineTransform& transform)
        : storage_(Transform3D::makeAffineTransform(transform)) {}

    const Storage& storage() const { return storage_; }
    template <typename T> bool holds() const { return std::holds_alternative<T>(storage_); }
    /// The value as T, or none when it holds another kind.
    template <typename T> const T* get() const { return std::get_if<T>(&storage_); }

    /// from + (to − from)·fraction, component by component (a transform element by element);
    /// none when the two hold different kinds.
    static std::optional<AnimationValue> interpolate(const AnimationValue& from, const AnimationValue& to,
                                                     double fraction);
    /// The sum (a transform: `this` applied first, then `other`); none for different kinds.
    std::optional<AnimationValue> adding(const AnimationValue& other) const;
    /// The difference this − other (a transform: this followed by the inverse of other).
    std::optional<AnimationValue> subtracting(const AnimationValue& other) const;

    friend bool operator==(const AnimationValue&, const AnimationValue&) = default;

private:
    Storage storage_;
};

} // namespace graphics
