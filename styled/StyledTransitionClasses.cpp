/*
 * Ties string names to C++ classes, so that code holding only a name can reach their properties,
 * outlets and methods. Helpers in the unnamed namespace describe the classes through ClassBuilder,
 * with small lambdas that forward to ordinary member functions or, for the loading view, to free
 * functions taking the host view. The one public function runs these helpers a single time, after
 * the animation and control registrations they build on.
 */
#include "styled/StyledTransitionClasses.h"

#include "animation/AnimationClasses.h"
#include "animation/MotionView.h"
#include "platform/foundation/ClassRegistry.h"
#include "styled/KeyboardLayoutConstraint.h"
#include "styled/LoadingView.h"
#include "styled/SoundPlayer.h"
#include "styled/StyledControlClasses.h"
#include "styled/TransitionManager.h"
#include "styled/TransitionZoom.h"

#include <mutex>

namespace styled {

namespace {

using foundation::ClassBuilder;
using foundation::RuntimeObjectPtr;

// Both transitions go through this template because they offer the same presenting flag and
// duration. C must have isPresenting, setIsPresenting, duration and setDuration; a transition
// without them fails to compile here. The four selectors are declared by name alone, with no
// handler attached.
template <typename C> void registerTransition(const char* name) {
    ClassBuilder<C>(name, "")
        .template property<bool>(
            "isPresenting", [](C& t, bool presenting) { t.setIsPresenting(presenting); },
            [](const C& t) { return t.isPresenting(); })
        .template property<double>(
            "duration", [](C& t, double duration) { t.setDuration(duration); },
            [](const C& t) { return t.duration(); })
        .selector("animateTransition:")
        .selector("transitionDuration:")
        .selector("animationControllerForPresentedController:presentingController:sourceController:")
        .selector("animationControllerForDismissedController:");
}

// Besides the loading view itself, this adds showLoading and hideLoading to the plain view class,
// so they are registered for views in general. The sender passed to these methods is ignored.
void registerLoadingView() {
    ClassBuilder<LoadingView>("LoadingView", "UIView")
        .outlet<animation::MotionView>(
            "indicatorView",
            [](LoadingView& view, const std::shared_ptr<animation::MotionView>& indicator) {
                view.setIndicatorView(indicator);
            })
        .method("awakeFromNib", [](LoadingView& view, const RuntimeObjectPtr&) { view.awakeFromNib(); });
    // Registering an existing class again keeps its properties and selectors and adds these.
    ClassBuilder<ui::View>("UIView", "")
        .method("showLoading", [](ui::View& host, const RuntimeObjectPtr&) { showLoading(host); })
        .method("hideLoading", [](ui::View& host, const RuntimeObjectPtr&) { hideLoading(host); });
}

// The base constraint class is described before the keyboard one, which names it as its parent.
void registerConstraints() {
    ClassBuilder<LayoutConstraint>("NSLayoutConstraint", "")
        .property<float>(
            "constant", [](LayoutConstraint& c, float constant) { c.setConstant(constant); },
            [](const LayoutConstraint& c) { return c.constant(); })
        .property<std::int64_t>(
            "firstAttribute",
            [](LayoutConstraint& c, std::int64_t attribute) {
                // The attribute arrives as a plain integer. Checking it against the first and last
                // enumerators before the cast keeps a number outside them from becoming a
                // LayoutAttribute; such a number leaves the attribute as it was. The test relies
                // on Top and Height staying the lowest and highest enumerators.
                if (attribute >= static_cast<std::int64_t>(LayoutAttribute::Top) &&
                    attribute <= static_cast<std::int64_t>(LayoutAttribute::Height))
                    c.setFirstAttribute(static_cast<LayoutAttribute>(attribute));
            },
            [](const LayoutConstraint& c) { return static_cast<std::int64_t>(c.firstAttribute()); })
        .outlet<ui::View>("firstItem",
                          [](LayoutConstraint& c, const ui::ViewPtr& item) { c.setFirstItem(item); })
        .method("awakeFromNib", [](LayoutConstraint& c, const RuntimeObjectPtr&) { c.awakeFromNib(); });
    // Adds just what the keyboard constraint has beyond its parent. The constant, the first
    // attribute and the first item are described on the parent's name above.
    ClassBuilder<KeyboardLayoutConstraint>("KeyboardLayoutConstraint", "NSLayoutConstraint")
        .selector("keyboardWillShowNotification:")
        .selector("keyboardWillHideNotification:")
        .method("updateConstant",
                [](KeyboardLayoutConstraint& c, const RuntimeObjectPtr&) { c.updateConstant(); });
}

// Both play methods forward to the player; playSound: receives its file name as a text value,
// while play: receives the sender object.
void registerSoundPlayer() {
    // The text property has no none: the empty name stands for it.
    ClassBuilder<SoundPlayer>("SoundPlayer", "")
        .property<std::string>(
            "filename",
            [](SoundPlayer& p, const std::string& name) {
                p.setFilename(name.empty() ? std::nullopt : std::optional<std::string>(name));
            },
            [](const SoundPlayer& p) { return p.filename().value_or(""); })
        .property<bool>(
            "enabled", [](SoundPlayer& p, bool enabled) { p.setEnabled(enabled); },
            [](const SoundPlayer& p) { return p.enabled(); })
        .methodWithValue<std::string>("playSound:",
                                      [](SoundPlayer& p, const std::string& name) { p.playSound(name); })
        .method("play:", [](SoundPlayer& p, const RuntimeObjectPtr& sender) { p.play(sender); });
}

} // namespace

void registerStyledTransitionClasses() {
    static std::once_flag once;
    // A second caller on another thread waits here until the first has finished, so nobody returns
    // to a half-filled registry. If a registration throws, the flag stays unset and the next call
    // runs the whole list again.
    std::call_once(once, [] {
        // These two come first because the loading view helper extends the already registered
        // UIView.
        animation::registerAnimationClasses();
        registerStyledControlClasses();
        registerTransition<TransitionZoom>("TransitionZoom");
        registerTransition<TransitionManager>("TransitionManager");
        registerLoadingView();
        registerConstraints();
        registerSoundPlayer();
    });
}

} // namespace styled
