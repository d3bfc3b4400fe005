#include "animation/AnimationClasses.h"

#include "animation/Motion.h"
#include "animation/MotionAnimation.h"
#include "animation/MotionButton.h"
#include "animation/MotionImageView.h"
#include "animation/MotionLabel.h"
#include "animation/MotionTextField.h"
#include "animation/MotionTextView.h"
#include "animation/MotionView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/storyboard/UIKitClasses.h"

#include <mutex>
#include <string>

namespace animation {

namespace {

using foundation::ClassBuilder;
using foundation::RuntimeObjectPtr;

// A colon in a name marks an operation that takes an argument; those, and the private commonInit,
// are entered with selector by name alone. The others go through method, whose callable ignores
// its second parameter and forwards to the engine.
void registerEngine() {
    // No factory: an engine is only ever made with its view.
    ClassBuilder<Motion>("Motion", "")
        .selector("init:")
        .selector("commonInit")
        .selector("didBecomeActiveNotification:")
        .method("animatePreset", [](Motion& m, const RuntimeObjectPtr&) { m.animatePreset(); })
        .selector("getTimingFunction:")
        .selector("getAnimationOptions:")
        .method("animate", [](Motion& m, const RuntimeObjectPtr&) { m.animate(); })
        .selector("animateNext:")
        .method("animateTo", [](Motion& m, const RuntimeObjectPtr&) { m.animateTo(); })
        .selector("animateToNext:")
        .method("customAwakeFromNib", [](Motion& m, const RuntimeObjectPtr&) { m.customAwakeFromNib(); })
        .method("customLayoutSubviews", [](Motion& m, const RuntimeObjectPtr&) { m.customLayoutSubviews(); })
        .selector("setView:")
        .method("reset", [](Motion& m, const RuntimeObjectPtr&) { m.reset(); })
        .method("resetAll", [](Motion& m, const RuntimeObjectPtr&) { m.resetAll(); });
}

void registerMotionAnimation() {
    // Class operations only; they take closures, which do not travel as values, so code calls them natively.
    ClassBuilder<MotionAnimation>("MotionAnimation", "")
        .classSelector("run:animations:")
        .classSelector("runEaseIn:animations:")
        .classSelector("runEaseOut:animations:")
        .classSelector("runEaseInOut:animations:")
        .classSelector("runLinear:animations:")
        .classSelector("runWithDelay:delay:animations:")
        .classSelector("runWithCompletion:animations:completion:");
}

/// The settings in the views' own order, each settable by key; then the view's operations.
template <typename C> void registerView(const std::string& name, const std::string& superclassName) {
    using Flag = void (Animatable::*)(bool);
    using Scalar = void (Animatable::*)(float);
    // The callables capture the member pointers by value because they may run after this helper
    // has returned. C must derive from Animatable for view.*get to compile, and the call
    // dispatches virtually to the view's own accessor.
    auto flag = [](ClassBuilder<C>& builder, const char* key, bool (Animatable::*get)() const, Flag set) {
        builder.template property<bool>(
            key, [set](C& view, bool value) { (view.*set)(value); },
            [get](const C& view) { return (view.*get)(); });
    };
    auto scalar = [](ClassBuilder<C>& builder, const char* key, float (Animatable::*get)() const,
                     Scalar set) {
        builder.template property<float>(
            key, [set](C& view, float value) { (view.*set)(value); },
            [get](const C& view) { return (view.*get)(); });
    };
    // The getter's lambda has a deduced return type, so it returns a copy of the string rather
    // than the accessor's reference, and the result stays valid when the setting changes.
    auto text = [](ClassBuilder<C>& builder, const char* key, const std::string& (Animatable::*get)() const,
                   void (Animatable::*set)(std::string)) {
        builder.template property<std::string>(
            key, [set](C& view, const std::string& value) { (view.*set)(value); },
            [get](const C& view) { return (view.*get)(); });
    };

    ClassBuilder<C> builder(name, superclassName);
    // Key, getter and setter must name the same setting in each call. Many accessors share a
    // signature, so pairing scaleX with setScaleY would compile and write the wrong setting.
    flag(builder, "autostart", &Animatable::autostart, &Animatable::setAutostart);
    flag(builder, "autohide", &Animatable::autohide, &Animatable::setAutohide);
    text(builder, "animation", &Animatable::animation, &Animatable::setAnimation);
    scalar(builder, "force", &Animatable::force, &Animatable::setForce);
    scalar(builder, "delay", &Animatable::delay, &Animatable::setDelay);
    scalar(builder, "duration", &Animatable::duration, &Animatable::setDuration);
    scalar(builder, "damping", &Animatable::damping, &Animatable::setDamping);
    scalar(builder, "velocity", &Animatable::velocity, &Animatable::setVelocity);
    scalar(builder, "repeatCount", &Animatable::repeatCount, &Animatable::setRepeatCount);
    scalar(builder, "x", &Animatable::x, &Animatable::setX);
    scalar(builder, "y", &Animatable::y, &Animatable::setY);
    scalar(builder, "scaleX", &Animatable::scaleX, &Animatable::setScaleX);
    scalar(builder, "scaleY", &Animatable::scaleY, &Animatable::setScaleY);
    scalar(builder, "rotate", &Animatable::rotate, &Animatable::setRotate);
    text(builder, "curve", &Animatable::curve, &Animatable::setCurve);
    scalar(builder, "opacity", &Animatable::opacity, &Animatable::setOpacity);
    flag(builder, "animateFrom", &Animatable::animateFrom, &Animatable::setAnimateFrom);
    builder.method("awakeFromNib", [](C& view, const RuntimeObjectPtr&) { view.awakeFromNib(); })
        .method("layoutSubviews", [](C& view, const RuntimeObjectPtr&) { view.layoutSubviews(); })
        .method("animate", [](C& view, const RuntimeObjectPtr&) { view.animate(); })
        .selector("animateNext:")
        .method("animateTo", [](C& view, const RuntimeObjectPtr&) { view.animateTo(); })
        .selector("animateToNext:");
}

} // namespace

void registerAnimationClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        ui::registerUIKitClasses();
        registerEngine();
        registerMotionAnimation();
        registerView<MotionView>("MotionView", "UIView");
        registerView<MotionLabel>("MotionLabel", "UILabel");
        registerView<MotionButton>("MotionButton", "UIButton");
        registerView<MotionImageView>("MotionImageView", "UIImageView");
        registerView<MotionTextField>("MotionTextField", "UITextField");
        registerView<MotionTextView>("MotionTextView", "UITextView");
    });
}

} // namespace animation
