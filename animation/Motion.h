#pragma once

#include "animation/Animatable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RuntimeObject.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/TimingFunction.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace animation {

/// The animation engine of one animatable view: turns the view's settings into its transform, alpha and
/// layer animations and runs the spring. The view owns it; it points back at the view without owning it.
/// Main thread only.
class Motion : public foundation::RuntimeObject {
public:
    using Completion = Animatable::Completion;

    /// The named presets, in the order names are tried.
    enum class AnimationPreset {
        SlideLeft,
        SlideRight,
        SlideDown,
        SlideUp,
        SqueezeLeft,
        SqueezeRight,
        SqueezeDown,
        SqueezeUp,
        FadeIn,
        FadeOut,
        FadeOutIn,
        FadeInLeft,
        FadeInRight,
        FadeInDown,
        FadeInUp,
        ZoomIn,
        ZoomOut,
        Fall,
        Shake,
        Pop,
        FlipX,
        FlipY,
        Morph,
        Squeeze,
        Flash,
        Wobble,
        Swing,
    };

    /// The named timing curves, in the order names are tried.
    enum class AnimationCurve {
        EaseIn,
        EaseOut,
        EaseInOut,
        Linear,
        Spring,
        EaseInSine,
        EaseOutSine,
        EaseInOutSine,
        EaseInQuad,
        EaseOutQuad,
        EaseInOutQuad,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic,
        EaseInQuart,
        EaseOutQuart,
        EaseInOutQuart,
        EaseInQuint,
        EaseOutQuint,
        EaseInOutQuint,
        EaseInExpo,
        EaseOutExpo,
        EaseInOutExpo,
        EaseInCirc,
        EaseOutCirc,
        EaseInOutCirc,
        EaseInBack,
        EaseOutBack,
        EaseInOutBack,
    };

    /// The case's name ("slideLeft", "easeInOutBack", ...).
    static std::string_view rawValue(AnimationPreset preset);
    static std::string_view rawValue(AnimationCurve curve);
    /// The case named exactly `name` (case-sensitive); none for any other name.
    static std::optional<AnimationPreset> animationPreset(std::string_view name);
    static std::optional<AnimationCurve> animationCurve(std::string_view name);

    /// A new engine for `view`, observing the application's became-active notification for its whole life.
    static std::shared_ptr<Motion> create(Animatable& view);
    ~Motion() override;
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    /// The view calls this as it goes away; every later operation does nothing.
    void detachView() { view_ = nullptr; }

    void didBecomeActiveNotification(const foundation::Notification& notification);

    /// Sets the alpha to 0.99, then applies the preset named by the view's `animation`.
    void animatePreset();
    /// The layer timing function of a curve name; the default function for an unknown name.
    graphics::TimingFunction getTimingFunction(const std::string& curve) const;
    /// The view-animation curve option of a curve name; linear for an unknown name.
    static unsigned getAnimationOptions(const std::string& curve);

    void animate();
    void animateNext(Completion completion);
    void animateTo();
    void animateToNext(Completion completion);

    /// After the view's awake-from-storyboard handling: applies `autohide`.
    void customAwakeFromNib();
    /// After every layout pass of the view; only the first applies `autostart`.
    void customLayoutSubviews();

    /// The spring step: puts the view in its start state when animating from the settings, then springs.
    void setView(Completion completion);
    /// x 0, y 0, opacity 1.
    void reset();
    /// Returns the per-animation settings to their defaults (not force, curve, autostart, autohide,
    /// animateFrom; not the view's transform or alpha).
    void resetAll();

    bool shouldAnimateAfterActive() const { return shouldAnimateAfterActive_; }
    bool shouldAnimateInLayoutSubviews() const { return shouldAnimateInLayoutSubviews_; }

private:
    explicit Motion(Animatable& view);
    void commonInit();
    void animate(bool animateFrom, Completion completion);
    void applyPreset(AnimationPreset preset);
    void addLayerAnimations(AnimationPreset preset);
    /// Rotation, then translation, then scale, from the settings as they are now.
    graphics::AffineTransform settingsTransform() const;

    Animatable* view_;
    foundation::NotificationCenter::Token becameActiveObserver_;
    bool shouldAnimateAfterActive_ = false;
    bool shouldAnimateInLayoutSubviews_ = true;
};

} // namespace animation
