#include "animation/MotionAnimation.h"

#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewAnimation.h"

#include <utility>

namespace animation {

namespace {

// These equal the defaults that Motion::resetAll restores but are separate constants: changing one
// side leaves the other as it was.
constexpr float kDamping = 0.7f;
constexpr float kVelocity = 0.7f;

void spring(double duration, double delay, const MotionAnimation::Animations& animations,
            MotionAnimation::Completion completion) {
    ui::View::animateWithDuration(duration, delay, kDamping, kVelocity, 0, animations, std::move(completion));
}

// Calls the overload without damping and velocity, so the option alone sets the pace.
void curve(double duration, unsigned option, const MotionAnimation::Animations& animations) {
    ui::View::animateWithDuration(duration, 0, option, animations);
}

} // namespace

void MotionAnimation::run(double duration, const Animations& animations) {
    spring(duration, 0, animations, {});
}

void MotionAnimation::runEaseIn(double duration, const Animations& animations) {
    curve(duration, ui::ViewAnimationOptions::CurveEaseIn, animations);
}

void MotionAnimation::runEaseOut(double duration, const Animations& animations) {
    curve(duration, ui::ViewAnimationOptions::CurveEaseOut, animations);
}

void MotionAnimation::runEaseInOut(double duration, const Animations& animations) {
    curve(duration, ui::ViewAnimationOptions::CurveEaseInOut, animations);
}

void MotionAnimation::runLinear(double duration, const Animations& animations) {
    curve(duration, ui::ViewAnimationOptions::CurveLinear, animations);
}

void MotionAnimation::runWithDelay(double duration, double delay, const Animations& animations) {
    spring(duration, delay, animations, {});
}

void MotionAnimation::runWithCompletion(double duration, const Animations& animations,
                                        Completion completion) {
    spring(duration, 0, animations, std::move(completion));
}

} // namespace animation
