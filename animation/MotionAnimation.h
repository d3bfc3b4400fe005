#pragma once

#include <functional>

namespace animation {

/// One consistent feel for view animations not tied to an animatable view: fixed delay, spring and curve,
/// the caller picks the duration. Main thread only.
class MotionAnimation {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    MotionAnimation() = delete;

    /// Spring (damping 0.7, velocity 0.7), no options.
    static void run(double duration, const Animations& animations);
    /// Plain curve animations, despite the names not springs.
    static void runEaseIn(double duration, const Animations& animations);
    static void runEaseOut(double duration, const Animations& animations);
    static void runEaseInOut(double duration, const Animations& animations);
    static void runLinear(double duration, const Animations& animations);
    /// As run, after `delay` seconds.
    static void runWithDelay(double duration, double delay, const Animations& animations);
    /// As run; `completion` gets the platform's finished flag unchanged.
    static void runWithCompletion(double duration, const Animations& animations, Completion completion);
};

} // namespace animation
