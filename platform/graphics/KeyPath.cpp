/*
 * Turns key path strings into enum values and applies animation values, one after another, to a
 * copy of a layer's properties. Plain properties are read and written directly in the copy. The
 * scale, rotation and translation sub-paths go through five components, which are split from the
 * matrix at the first sub-path write and held until a whole transform is written. A caller reads
 * the underlying value, writes the new one, and finally takes result(), which folds held
 * components back into the matrix.
 */
#include "platform/graphics/KeyPath.h"

#include <cmath>
#include <utility>

namespace graphics {

namespace {

// Names must match exactly, case included. Both rotation spellings give the same value, so
// animations under either name act on one component.
constexpr std::pair<std::string_view, KeyPath> kKeyPaths[] = {
    {"opacity", KeyPath::Opacity},
    {"position", KeyPath::Position},
    {"position.x", KeyPath::PositionX},
    {"position.y", KeyPath::PositionY},
    {"bounds", KeyPath::Bounds},
    {"zPosition", KeyPath::ZPosition},
    {"transform", KeyPath::Transform},
    {"transform.scale", KeyPath::TransformScale},
    {"transform.scale.x", KeyPath::TransformScaleX},
    {"transform.scale.y", KeyPath::TransformScaleY},
    {"transform.rotation", KeyPath::TransformRotation},
    {"transform.rotation.z", KeyPath::TransformRotation},
    {"transform.translation.x", KeyPath::TransformTranslationX},
    {"transform.translation.y", KeyPath::TransformTranslationY},
    {"backgroundColor", KeyPath::BackgroundColor},
    {"borderColor", KeyPath::BorderColor},
    {"borderWidth", KeyPath::BorderWidth},
    {"cornerRadius", KeyPath::CornerRadius},
    {"shadowOpacity", KeyPath::ShadowOpacity},
    {"shadowRadius", KeyPath::ShadowRadius},
    {"shadowOffset", KeyPath::ShadowOffset},
};

// write() sends these paths through the components. A path added here also needs its own case
// there, because the default branch sets translationY.
bool isTransformComponent(KeyPath path) {
    switch (path) {
    case KeyPath::TransformScale:
    case KeyPath::TransformScaleX:
    case KeyPath::TransformScaleY:
    case KeyPath::TransformRotation:
    case KeyPath::TransformTranslationX:
    case KeyPath::TransformTranslationY:
        return true;
    default:
        return false;
    }
}

// T is deduced from the field, so the value must hold the field's own type; a null from get()
// leaves the field as it was.
template <typename T> void assign(T& field, const AnimationValue& value) {
    if (const T* typed = value.get<T>()) {
        field = *typed;
    }
}

} // namespace

KeyPath parseKeyPath(std::string_view keyPath) {
    for (const auto& [name, path] : kKeyPaths) {
        if (name == keyPath) {
            return path;
        }
    }
    // read() gives none for Unknown and write() ignores it, so an unrecognised name leaves the
    // layer's values alone.
    return KeyPath::Unknown;
}

AnimatedProperties::Components AnimatedProperties::decompose(const Transform3D& t) {
    Components c{};
    // The first row is scaleX times (cos, sin): its length gives scaleX, never negative, and its
    // direction the angle. For m11 = 0, m12 = 2, m21 = -3, m22 = 0 the results are scaleX 2,
    // rotation π/2 and scaleY (0 + 6) / 2 = 3.
    c.scaleX = std::hypot(t.m11, t.m12);
    c.rotation = c.scaleX != 0 ? std::atan2(t.m12, t.m11) : 0;
    // Dividing the determinant by scaleX keeps a flip as a negative scaleY: m11 = -1, m22 = 1
    // reads as rotation π with scaleY -1. With scaleX 0 there is nothing to divide by, so the
    // second row's length is used.
    c.scaleY = c.scaleX != 0 ? (t.m11 * t.m22 - t.m12 * t.m21) / c.scaleX : std::hypot(t.m21, t.m22);
    c.translationX = t.m41;
    c.translationY = t.m42;
    return c;
}

Transform3D AnimatedProperties::recompose(const Components& c, Transform3D base) {
    const float cosine = std::cos(c.rotation);
    const float sine = std::sin(c.rotation);
    base.m11 = c.scaleX * cosine;
    base.m12 = c.scaleX * sine;
    base.m21 = -c.scaleY * sine;
    base.m22 = c.scaleY * cosine;
    base.m41 = c.translationX;
    base.m42 = c.translationY;
    return base;
}

// Held components win over the matrix, because splitting it anew would lose information: a
// rotation of 3π would come back as π, and a scaleX of 0 would erase the angle.
AnimatedProperties::Components AnimatedProperties::currentComponents() const {
    return components_ ? *components_ : decompose(properties_.transform);
}

// Until a sub-path is written the matrix passes through untouched, shear included; after that,
// even a translation write means a rebuild.
Transform3D AnimatedProperties::currentTransform() const {
    return components_ ? recompose(*components_, properties_.transform) : properties_.transform;
}

std::optional<AnimationValue> AnimatedProperties::read(KeyPath path) const {
    const LayerProperties& p = properties_;
    switch (path) {
    case KeyPath::Unknown:
        return std::nullopt;
    case KeyPath::Opacity:
        return p.opacity;
    case KeyPath::Position:
        return p.position;
    case KeyPath::PositionX:
        return p.position.x;
    case KeyPath::PositionY:
        return p.position.y;
    case KeyPath::Bounds:
        return p.bounds;
    case KeyPath::ZPosition:
        return p.zPosition;
    case KeyPath::Transform:
        return currentTransform();
    case KeyPath::TransformScale:
    case KeyPath::TransformScaleX:
        return currentComponents().scaleX;
    case KeyPath::TransformScaleY:
        return currentComponents().scaleY;
    case KeyPath::TransformRotation:
        return currentComponents().rotation;
    case KeyPath::TransformTranslationX:
        return currentComponents().translationX;
    case KeyPath::TransformTranslationY:
        return currentComponents().translationY;
    case KeyPath::BackgroundColor:
        return p.backgroundColor;
    case KeyPath::BorderColor:
        return p.borderColor;
    case KeyPath::BorderWidth:
        return p.borderWidth;
    case KeyPath::CornerRadius:
        return p.cornerRadius;
    case KeyPath::ShadowOpacity:
        return p.shadowOpacity;
    case KeyPath::ShadowRadius:
        return p.shadowRadius;
    case KeyPath::ShadowOffset:
        return p.shadowOffset;
    }
    return std::nullopt;
}

void AnimatedProperties::write(KeyPath path, const AnimationValue& value) {
    if (isTransformComponent(path)) {
        const float* number = value.get<float>();
        // Leaving before components_ is set keeps a value of the wrong kind from forcing a rebuild
        // of the matrix.
        if (!number) {
            return;
        }
        Components c = currentComponents();
        switch (path) {
        case KeyPath::TransformScale:
            c.scaleX = c.scaleY = *number;
            break;
        case KeyPath::TransformScaleX:
            c.scaleX = *number;
            break;
        case KeyPath::TransformScaleY:
            c.scaleY = *number;
            break;
        case KeyPath::TransformRotation:
            c.rotation = *number;
            break;
        case KeyPath::TransformTranslationX:
            c.translationX = *number;
            break;
        default:
            c.translationY = *number;
            break;
        }
        // The stored matrix stays as it was and remains the base for the entries that recompose()
        // does not set.
        components_ = c;
        return;
    }
    LayerProperties& p = properties_;
    switch (path) {
    case KeyPath::Opacity:
        assign(p.opacity, value);
        break;
    case KeyPath::Position:
        assign(p.position, value);
        break;
    case KeyPath::PositionX:
        assign(p.position.x, value);
        break;
    case KeyPath::PositionY:
        assign(p.position.y, value);
        break;
    case KeyPath::Bounds:
        assign(p.bounds, value);
        break;
    case KeyPath::ZPosition:
        assign(p.zPosition, value);
        break;
    case KeyPath::Transform:
        if (value.holds<Transform3D>()) {
            p.transform = *value.get<Transform3D>();
            // Components held from earlier writes would otherwise replace the new matrix's 2-D
            // entries at the next read.
            components_.reset();
        }
        break;
    case KeyPath::BackgroundColor:
        assign(p.backgroundColor, value);
        break;
    case KeyPath::BorderColor:
        assign(p.borderColor, value);
        break;
    case KeyPath::BorderWidth:
        assign(p.borderWidth, value);
        break;
    case KeyPath::CornerRadius:
        assign(p.cornerRadius, value);
        break;
    case KeyPath::ShadowOpacity:
        assign(p.shadowOpacity, value);
        break;
    case KeyPath::ShadowRadius:
        assign(p.shadowRadius, value);
        break;
    case KeyPath::ShadowOffset:
        assign(p.shadowOffset, value);
        break;
    default:
        break;
    }
}

LayerProperties AnimatedProperties::result() const {
    LayerProperties p = properties_;
    p.transform = currentTransform();
    return p;
}

} // namespace graphics
