// The engine's presets and curves: what the names in `animation` and `curve` mean.
#include "animation/Motion.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/MediaClock.h"
#include "platform/graphics/Transform3D.h"
#include "platform/ui/views/ViewAnimation.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace animation {

namespace {

using graphics::AnimationValue;
using graphics::TimingFunction;
using graphics::Transform3D;
using Preset = Motion::AnimationPreset;
using Curve = Motion::AnimationCurve;

// Searched in both directions, from name to preset and back. Each enumerator needs one row, and
// the 27 must match the row count: too small a number does not compile, and too large a one leaves
// value-initialised rows at the end. Matching is exact, so "SlideLeft" finds nothing.
constexpr std::array<std::pair<Preset, std::string_view>, 27> kPresetNames{{
    {Preset::SlideLeft, "slideLeft"},
    {Preset::SlideRight, "slideRight"},
    {Preset::SlideDown, "slideDown"},
    {Preset::SlideUp, "slideUp"},
    {Preset::SqueezeLeft, "squeezeLeft"},
    {Preset::SqueezeRight, "squeezeRight"},
    {Preset::SqueezeDown, "squeezeDown"},
    {Preset::SqueezeUp, "squeezeUp"},
    {Preset::FadeIn, "fadeIn"},
    {Preset::FadeOut, "fadeOut"},
    {Preset::FadeOutIn, "fadeOutIn"},
    {Preset::FadeInLeft, "fadeInLeft"},
    {Preset::FadeInRight, "fadeInRight"},
    {Preset::FadeInDown, "fadeInDown"},
    {Preset::FadeInUp, "fadeInUp"},
    {Preset::ZoomIn, "zoomIn"},
    {Preset::ZoomOut, "zoomOut"},
    {Preset::Fall, "fall"},
    {Preset::Shake, "shake"},
    {Preset::Pop, "pop"},
    {Preset::FlipX, "flipX"},
    {Preset::FlipY, "flipY"},
    {Preset::Morph, "morph"},
    {Preset::Squeeze, "squeeze"},
    {Preset::Flash, "flash"},
    {Preset::Wobble, "wobble"},
    {Preset::Swing, "swing"},
}};

constexpr std::array<std::pair<Curve, std::string_view>, 29> kCurveNames{{
    {Curve::EaseIn, "easeIn"},
    {Curve::EaseOut, "easeOut"},
    {Curve::EaseInOut, "easeInOut"},
    {Curve::Linear, "linear"},
    {Curve::Spring, "spring"},
    {Curve::EaseInSine, "easeInSine"},
    {Curve::EaseOutSine, "easeOutSine"},
    {Curve::EaseInOutSine, "easeInOutSine"},
    {Curve::EaseInQuad, "easeInQuad"},
    {Curve::EaseOutQuad, "easeOutQuad"},
    {Curve::EaseInOutQuad, "easeInOutQuad"},
    {Curve::EaseInCubic, "easeInCubic"},
    {Curve::EaseOutCubic, "easeOutCubic"},
    {Curve::EaseInOutCubic, "easeInOutCubic"},
    {Curve::EaseInQuart, "easeInQuart"},
    {Curve::EaseOutQuart, "easeOutQuart"},
    {Curve::EaseInOutQuart, "easeInOutQuart"},
    {Curve::EaseInQuint, "easeInQuint"},
    {Curve::EaseOutQuint, "easeOutQuint"},
    {Curve::EaseInOutQuint, "easeInOutQuint"},
    {Curve::EaseInExpo, "easeInExpo"},
    {Curve::EaseOutExpo, "easeOutExpo"},
    {Curve::EaseInOutExpo, "easeInOutExpo"},
    {Curve::EaseInCirc, "easeInCirc"},
    {Curve::EaseOutCirc, "easeOutCirc"},
    {Curve::EaseInOutCirc, "easeInOutCirc"},
    {Curve::EaseInBack, "easeInBack"},
    {Curve::EaseOutBack, "easeOutBack"},
    {Curve::EaseInOutBack, "easeInOutBack"},
}};

// Two handles of a curve from (0, 0) to (1, 1). x is time and must stay within 0 to 1; y is
// progress and may leave that range, which gives the Back curves their overshoot: EaseOutBack has
// y2 1.275 and passes the end value before settling on it.
struct ControlPoints {
    Curve curve;
    float x1, y1, x2, y2;
};

// Cubic-Bézier approximations of the classic easing families.
constexpr std::array<ControlPoints, 24> kBezierCurves{{
    {Curve::EaseInSine, 0.47f, 0, 0.745f, 0.715f},
    {Curve::EaseOutSine, 0.39f, 0.575f, 0.565f, 1},
    {Curve::EaseInOutSine, 0.445f, 0.05f, 0.55f, 0.95f},
    {Curve::EaseInQuad, 0.55f, 0.085f, 0.68f, 0.53f},
    {Curve::EaseOutQuad, 0.25f, 0.46f, 0.45f, 0.94f},
    {Curve::EaseInOutQuad, 0.455f, 0.03f, 0.515f, 0.955f},
    {Curve::EaseInCubic, 0.55f, 0.055f, 0.675f, 0.19f},
    {Curve::EaseOutCubic, 0.215f, 0.61f, 0.355f, 1},
    {Curve::EaseInOutCubic, 0.645f, 0.045f, 0.355f, 1},
    {Curve::EaseInQuart, 0.895f, 0.03f, 0.685f, 0.22f},
    {Curve::EaseOutQuart, 0.165f, 0.84f, 0.44f, 1},
    {Curve::EaseInOutQuart, 0.77f, 0, 0.175f, 1},
    {Curve::EaseInQuint, 0.755f, 0.05f, 0.855f, 0.06f},
    {Curve::EaseOutQuint, 0.23f, 1, 0.32f, 1},
    {Curve::EaseInOutQuint, 0.86f, 0, 0.07f, 1},
    {Curve::EaseInExpo, 0.95f, 0.05f, 0.795f, 0.035f},
    {Curve::EaseOutExpo, 0.19f, 1, 0.22f, 1},
    {Curve::EaseInOutExpo, 1, 0, 0, 1},
    {Curve::EaseInCirc, 0.6f, 0.04f, 0.98f, 0.335f},
    {Curve::EaseOutCirc, 0.075f, 0.82f, 0.165f, 1},
    {Curve::EaseInOutCirc, 0.785f, 0.135f, 0.15f, 0.86f},
    {Curve::EaseInBack, 0.6f, -0.28f, 0.735f, 0.045f},
    {Curve::EaseOutBack, 0.175f, 0.885f, 0.32f, 1.275f},
    {Curve::EaseInOutBack, 0.68f, -0.55f, 0.265f, 1.55f},
}};

constexpr float kPi = std::numbers::pi_v<float>;

// Six key times for five values: the layer spaces the values evenly when the counts differ.
const std::vector<double> kKeyTimes{0, 0.2, 0.4, 0.6, 0.8, 1};

template <typename Enum, std::size_t N>
std::optional<Enum> caseNamed(const std::array<std::pair<Enum, std::string_view>, N>& table,
                              std::string_view name) {
    for (const auto& [value, text] : table) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The result points at the table's string literals, so it stays valid for the whole program. A
// value without a row gives an empty view.
template <typename Enum, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [candidate, text] : table) {
        if (candidate == value) {
            return text;
        }
    }
    return {};
}

std::vector<AnimationValue> numbers(std::initializer_list<float> values) {
    return std::vector<AnimationValue>(values.begin(), values.end());
}

} // namespace

std::string_view Motion::rawValue(AnimationPreset preset) {
    return nameOf(kPresetNames, preset);
}

std::string_view Motion::rawValue(AnimationCurve curve) {
    return nameOf(kCurveNames, curve);
}

std::optional<Motion::AnimationPreset> Motion::animationPreset(std::string_view name) {
    return caseNamed(kPresetNames, name);
}

std::optional<Motion::AnimationCurve> Motion::animationCurve(std::string_view name) {
    return caseNamed(kCurveNames, name);
}

void Motion::animatePreset() {
    if (!view_) {
        return;
    }
    // When animating from the settings, setView replaces this alpha with the opacity setting
    // before the spring starts; when animating to them, the spring starts from it. An unknown name
    // stops here, and animate still runs the spring with the caller's own settings.
    view_->setAlpha(0.99f);
    if (std::optional<AnimationPreset> preset = animationPreset(view_->animation())) {
        applyPreset(*preset);
    }
}

// Most presets write to the settings, not to the view's transform or alpha, so setView must run
// afterwards to show them. Only the fields a preset names are overwritten: slideLeft replaces x,
// while a y or rotate set by the caller still takes part. The caller must have checked view_.
void Motion::applyPreset(AnimationPreset preset) {
    Animatable& view = *view_;
    switch (preset) {
    // The name gives the direction of travel under animate: slideLeft starts 300 * force to the
    // right and moves left to rest, so force 0.5 starts at 150. Under animateTo the same offset is
    // the end, and the view moves right.
    case Preset::SlideLeft:
        view.setX(300 * view.force());
        break;
    case Preset::SlideRight:
        view.setX(-300 * view.force());
        break;
    case Preset::SlideDown:
        view.setY(-300 * view.force());
        break;
    case Preset::SlideUp:
        view.setY(300 * view.force());
        break;
    // The stored offset ignores force, but settingsTransform scales it: at force 1, x 300 with
    // scaleX 3 lands 900 away; at force 0.5, with scaleX 1.5, it lands 450 away.
    case Preset::SqueezeLeft:
        view.setX(300);
        view.setScaleX(3 * view.force());
        break;
    case Preset::SqueezeRight:
        view.setX(-300);
        view.setScaleX(3 * view.force());
        break;
    case Preset::SqueezeDown:
        view.setY(-300);
        view.setScaleY(3 * view.force());
        break;
    case Preset::SqueezeUp:
        view.setY(300);
        view.setScaleY(3 * view.force());
        break;
    case Preset::FadeIn:
        view.setOpacity(0);
        break;
    case Preset::FadeOut:
        // Overrides the direction that animate has just set, so that setView springs to opacity 0.
        // The view then stays at alpha 0, since resetAll does not touch alpha.
        view.setAnimateFrom(false);
        view.setOpacity(0);
        break;
    case Preset::FadeInLeft:
        view.setOpacity(0);
        view.setX(300 * view.force());
        break;
    case Preset::FadeInRight:
        view.setX(-300 * view.force());
        view.setOpacity(0);
        break;
    case Preset::FadeInDown:
        view.setY(-300 * view.force());
        view.setOpacity(0);
        break;
    case Preset::FadeInUp:
        view.setY(300 * view.force());
        view.setOpacity(0);
        break;
    case Preset::ZoomOut:
        // Only the direction differs from zoomIn. At force 1 this one grows to scale 2 while
        // fading out; under animate, zoomIn starts there and shrinks to normal.
        view.setAnimateFrom(false);
        [[fallthrough]];
    case Preset::ZoomIn:
        view.setOpacity(0);
        view.setScaleX(2 * view.force());
        view.setScaleY(2 * view.force());
        break;
    case Preset::Fall:
        view.setAnimateFrom(false);
        // 15 degrees whatever the force; only the drop scales with it. Translation follows
        // rotation in settingsTransform, so the view tilts in place and falls straight down.
        view.setRotate(kPi / 12);
        view.setY(600 * view.force());
        break;
    case Preset::FlipX:
        // The spring writes the view's transform while the layer animation flips the same
        // property, so neutral values keep the spring from adding a turn or scaling of its own.
        // flipY keeps the caller's values.
        view.setRotate(0);
        view.setScaleX(1);
        view.setScaleY(1);
        addLayerAnimations(preset);
        break;
    default:
        addLayerAnimations(preset);
        break;
    }
}

void Motion::addLayerAnimations(AnimationPreset preset) {
    Animatable& view = *view_;
    const graphics::LayerPtr& layer = view.layer();

    // Every preset animation starts after the delay, lasts `duration` and is added fully configured.
    auto timed = [&view](auto animation) {
        animation->setDuration(view.duration());
        // The begin time is absolute on the media clock: at clock 1000 with delay 0.5 the
        // animation starts at 1000.5. The spring takes the same delay as a relative value.
        animation->setBeginTime(graphics::MediaClock::now() + view.delay());
        return animation;
    };
    auto eased = [this, &view](auto animation) {
        animation->setTimingFunction(getTimingFunction(view.curve()));
        return animation;
    };
    auto repeated = [&view](auto animation) {
        animation->setRepeatCount(view.repeatCount());
        return animation;
    };
    auto keyframes = [&timed](const char* keyPath, std::initializer_list<float> values, bool additive) {
        auto animation = timed(graphics::KeyframeAnimation::animationWithKeyPath(keyPath));
        animation->setValues(numbers(values));
        animation->setKeyTimes(kKeyTimes);
        // Additive values are offsets from the layer's own value, so those lists begin and end at
        // 0; the others replace it and begin and end at 1.
        animation->setAdditive(additive);
        return animation;
    };
    auto opacityFromOneToZero = [&timed] {
        auto animation = timed(graphics::BasicAnimation::animationWithKeyPath("opacity"));
        animation->setFromValue(AnimationValue(1));
        animation->setToValue(AnimationValue(0));
        animation->setAutoreverses(true);
        return animation;
    };
    auto flip = [&](float axisX, float axisY) {
        Transform3D perspective = Transform3D::identity();
        const float width = layer->frame().size.width;
        // Without a width the perspective term would be infinite and poison every presented matrix.
        if (width > 0) {
            // The term shrinks as the layer widens: width 100 gives -0.005 and width 200 gives
            // -0.0025.
            perspective.m34 = -1.0f / width / 2;
        }
        auto animation = eased(timed(graphics::BasicAnimation::animationWithKeyPath("transform")));
        animation->setFromValue(AnimationValue(Transform3D::makeRotation(0, axisX, axisY, 0)));
        animation->setToValue(
            AnimationValue(perspective.concatenating(Transform3D::makeRotation(kPi, axisX, axisY, 0))));
        return animation;
    };

    const float f = view.force();
    switch (preset) {
    case Preset::FadeOutIn:
        layer->addAnimation(eased(opacityFromOneToZero()), "fade");
        break;
    case Preset::Shake:
        layer->addAnimation(repeated(eased(keyframes("position.x", {0, 30 * f, -30 * f, 30 * f, 0}, true))),
                            "shake");
        break;
    case Preset::Pop:
        layer->addAnimation(
            repeated(eased(keyframes("transform.scale", {0, 0.2f * f, -0.2f * f, 0.2f * f, 0}, true))),
            "pop");
        break;
    case Preset::FlipX:
        // flipX turns about the vertical axis and flipY about the horizontal one. Both use the key
        // "3d", so starting one replaces the other if it is still running.
        layer->addAnimation(flip(0, 1), "3d");
        break;
    case Preset::FlipY:
        layer->addAnimation(flip(1, 0), "3d");
        break;
    case Preset::Morph:
        // Width and height move in opposition, which takes two animations under two keys. Force
        // scales only the 1.3 peaks: at force 2 they reach 2.6, while the 0.7 lows stay.
        layer->addAnimation(
            repeated(eased(keyframes("transform.scale.x", {1, 1.3f * f, 0.7f, 1.3f * f, 1}, false))),
            "morphX");
        layer->addAnimation(
            repeated(eased(keyframes("transform.scale.y", {1, 0.7f, 1.3f * f, 0.7f, 1}, false))), "morphY");
        break;
    case Preset::Squeeze:
        layer->addAnimation(
            repeated(eased(keyframes("transform.scale.x", {1, 1.5f * f, 0.5f, 1.5f * f, 1}, false))),
            "morphX");
        layer->addAnimation(repeated(eased(keyframes("transform.scale.y", {1, 0.5f, 1, 0.5f, 1}, false))),
                            "morphY");
        break;
    case Preset::Flash: {
        auto animation = opacityFromOneToZero();
        // One repeat is a fade out and back, so repeatCount 1 flashes twice and takes 2.8 seconds
        // at duration 0.7. The curve setting is not applied here.
        animation->setRepeatCount(view.repeatCount() * 2);
        layer->addAnimation(animation, "flash");
        break;
    }
    case Preset::Wobble:
        // The tilt plays once without the curve setting, while the sideways shift follows curve
        // and repeatCount. Angles are in radians: 0.3 is about 17 degrees.
        layer->addAnimation(keyframes("transform.rotation", {0, 0.3f * f, -0.3f * f, 0.3f * f, 0}, true),
                            "wobble");
        layer->addAnimation(repeated(eased(keyframes("position.x", {0, 30 * f, -30 * f, 30 * f, 0}, true))),
                            "x");
        break;
    case Preset::Swing:
        layer->addAnimation(keyframes("transform.rotation", {0, 0.3f * f, -0.3f * f, 0.3f * f, 0}, true),
                            "swing");
        break;
    default:
        break;
    }
}

TimingFunction Motion::getTimingFunction(const std::string& curve) const {
    const std::optional<AnimationCurve> known = animationCurve(curve);
    if (!known) {
        return TimingFunction::defaultFunction();
    }
    switch (*known) {
    case Curve::EaseIn:
        return TimingFunction::easeIn();
    case Curve::EaseOut:
        return TimingFunction::easeOut();
    case Curve::EaseInOut:
        return TimingFunction::easeInEaseOut();
    case Curve::Linear:
        return TimingFunction::linear();
    case Curve::Spring: {
        // With the view detached, force counts as 1. The first handle then has y 1.1 + 1/3, about
        // 1.43, which lifts the curve past the end value before it settles; more force raises it
        // further.
        const float force = view_ ? view_->force() : 1;
        return TimingFunction::withControlPoints(0.5f, 1.1f + force / 3, 1, 1);
    }
    default:
        for (const ControlPoints& points : kBezierCurves) {
            if (points.curve == *known) {
                return TimingFunction::withControlPoints(points.x1, points.y1, points.x2, points.y2);
            }
        }
        // Reached only by an enumerator with neither a case above nor a row in kBezierCurves; each
        // present one has one or the other.
        return TimingFunction::defaultFunction();
    }
}

unsigned Motion::getAnimationOptions(const std::string& curve) {
    const std::optional<AnimationCurve> known = animationCurve(curve);
    // An empty optional equals no enumerator, so unknown names reach the last line. So do the
    // known names beyond these three: "easeInBack" gives the spring the linear option, while layer
    // animations get its full curve from getTimingFunction.
    if (known == Curve::EaseIn) {
        return ui::ViewAnimationOptions::CurveEaseIn;
    }
    if (known == Curve::EaseOut) {
        return ui::ViewAnimationOptions::CurveEaseOut;
    }
    if (known == Curve::EaseInOut) {
        return ui::ViewAnimationOptions::CurveEaseInOut;
    }
    return ui::ViewAnimationOptions::CurveLinear;
}

} // namespace animation
