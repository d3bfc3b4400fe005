#pragma once

#include "platform/graphics/TimingFunction.h"

#include <functional>
#include <memory>

namespace ui {

class View;

/// Options of a view animation: flags in the low bits, the timing curve in bits 16–19.
struct ViewAnimationOptions {
    enum : unsigned {
        LayoutSubviews = 1 << 0,
        AllowUserInteraction = 1 << 1,
        BeginFromCurrentState = 1 << 2,
        Repeat = 1 << 3,
        Autoreverse = 1 << 4,
        CurveEaseInOut = 0 << 16,
        CurveEaseIn = 1 << 16,
        CurveEaseOut = 2 << 16,
        CurveLinear = 3 << 16,
        CurveMask = 0xF << 16,
    };
};

/// The timing function named by the curve field of `options`.
graphics::TimingFunction timingFunctionForAnimationOptions(unsigned options);

/// View animations: the animations closure runs at once and sets model values; every animatable property
/// it set (frame, bounds, centre, transform, alpha, background colour) gets a layer animation from the
/// value shown before to the new model value. The static entry points live on View (animateWithDuration);
/// this class holds the recording the property setters report to. Main thread only.
class ViewAnimation {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    /// How the recorded changes move: a spring (damping ratio, initial velocity) or a timing curve.
    struct Parameters {
        double duration = 0;
        double delay = 0;
        unsigned options = 0;
        bool spring = false;
        float dampingRatio = 1;
        float initialVelocity = 0;
    };

    /// Runs `animations` and animates what it changed; `completion` runs on the main queue when all of
    /// it has ended (false when some part was interrupted). A duration of 0 or less applies at once and
    /// completes on a later main-queue turn (after the delay) with true.
    static void run(const Parameters& parameters, const Animations& animations, Completion completion);
    /// Runs `actions` with animations off, also inside an animations closure.
    static void performWithoutAnimation(const Animations& actions);

    /// True while an animations closure runs (and animations are not switched off).
    static bool isRecording();
    /// A property setter reports, before it changes the model, that `keyPath` of `view`'s layer is
    /// about to change; the first report per view and key path in a closure keeps the value shown now.
    static void willChange(View& view, const char* keyPath);

    /// Fires the completions of animations that changed nothing, once their time is up. Called by the
    /// display tick.
    static void tick(double now);
    static bool needsTick();
};

} // namespace ui
