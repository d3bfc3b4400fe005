#pragma once

#include "platform/graphics/AnimationValue.h"
#include "platform/graphics/LayerProperties.h"

#include <optional>
#include <string_view>

namespace graphics {

/// The animatable key paths of a layer. Transform sub-paths work on the 2-D components of the transform
/// beneath them: it is read as scale (x, y), then rotation about z, then translation (x, y) — shear is
/// not kept — and the edited components are written back as the matrix S·R·T (scale applied first) in
/// m11, m12, m21, m22, m41, m42, every other entry left as it was. "transform.scale" sets or adds to
/// both scales; "transform.rotation" is the rotation about z.
enum class KeyPath {
    Unknown,
    Opacity,
    Position,
    PositionX,
    PositionY,
    Bounds,
    ZPosition,
    Transform,
    TransformScale,
    TransformScaleX,
    TransformScaleY,
    TransformRotation,
    TransformTranslationX,
    TransformTranslationY,
    BackgroundColor,
    BorderColor,
    BorderWidth,
    CornerRadius,
    ShadowOpacity,
    ShadowRadius,
    ShadowOffset,
};

KeyPath parseKeyPath(std::string_view keyPath);

/// A layer's values while animations are applied one after another.
class AnimatedProperties {
public:
    explicit AnimatedProperties(LayerProperties properties) : properties_(std::move(properties)) {}

    /// The current value of `path` (none for Unknown).
    std::optional<AnimationValue> read(KeyPath path) const;
    /// Sets `path`; a value of the wrong kind is ignored.
    void write(KeyPath path, const AnimationValue& value);

    LayerProperties result() const;

private:
    struct Components {
        float scaleX, scaleY, rotation, translationX, translationY;
    };
    static Components decompose(const Transform3D& transform);
    static Transform3D recompose(const Components& components, Transform3D base);
    Components currentComponents() const;
    Transform3D currentTransform() const;

    LayerProperties properties_;
    // Set once a sub-path has been written; the transform is rebuilt from it when read whole.
    std::optional<Components> components_;
};

} // namespace graphics
