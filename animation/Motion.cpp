#include "animation/Motion.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewAnimation.h"

#include <utility>

namespace animation {

using graphics::AffineTransform;

std::shared_ptr<Motion> Motion::create(Animatable& view) {
    // Not make_shared: the constructor is private, and the observer needs the finished shared owner.
    std::shared_ptr<Motion> motion(new Motion(view));
    motion->commonInit();
    return motion;
}

Motion::Motion(Animatable& view) : view_(&view) {}

Motion::~Motion() = default;

void Motion::commonInit() {
    // Weak because the engine holds the observer's token: a strong capture could keep the engine
    // alive through its own observer.
    std::weak_ptr<Motion> weak = std::static_pointer_cast<Motion>(shared_from_this());
    becameActiveObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationDidBecomeActiveNotification, {}, {},
        [weak](const foundation::Notification& notification) {
            if (std::shared_ptr<Motion> motion = weak.lock()) {
                motion->didBecomeActiveNotification(notification);
            }
        });
}

void Motion::didBecomeActiveNotification(const foundation::Notification&) {
    if (!view_ || !shouldAnimateAfterActive_) {
        return;
    }
    view_->setAlpha(0);
    animate();
    shouldAnimateAfterActive_ = false;
}

void Motion::animate() {
    animate(true, {});
}

void Motion::animateNext(Completion completion) {
    animate(true, std::move(completion));
}

void Motion::animateTo() {
    animate(false, {});
}

void Motion::animateToNext(Completion completion) {
    animate(false, std::move(completion));
}

void Motion::animate(bool animateFrom, Completion completion) {
    // With the view detached the completion is not called here, unlike in setView, which calls it
    // at once.
    if (!view_) {
        return;
    }
    view_->setAnimateFrom(animateFrom);
    animatePreset();
    setView(std::move(completion));
}

void Motion::customAwakeFromNib() {
    if (view_ && view_->autohide()) {
        view_->setAlpha(0);
    }
}

void Motion::customLayoutSubviews() {
    if (!view_ || !shouldAnimateInLayoutSubviews_) {
        return;
    }
    // Cleared before autostart is read, so the first layout pass uses up the chance: turning
    // autostart on later starts nothing here.
    shouldAnimateInLayoutSubviews_ = false;
    if (!view_->autostart()) {
        return;
    }
    if (ui::Application::sharedApplication()->applicationState() == ui::ApplicationState::Active) {
        view_->setAlpha(0);
        animate();
    } else {
        shouldAnimateAfterActive_ = true;
    }
}

// The scale comes last and so multiplies the offset too: x 300 with scaleX 3 moves the view by
// 900. Callers must have checked view_ first.
AffineTransform Motion::settingsTransform() const {
    const AffineTransform rotation = AffineTransform::makeRotation(view_->rotate());
    const AffineTransform translation = AffineTransform::makeTranslation(view_->x(), view_->y());
    const AffineTransform scale = AffineTransform::makeScale(view_->scaleX(), view_->scaleY());
    return rotation.concatenating(translation.concatenating(scale));
}

void Motion::setView(Completion completion) {
    if (!view_) {
        if (completion) {
            completion();
        }
        return;
    }
    // Animating from the settings jumps to their state, then springs to identity and alpha 1.
    // Animating to them skips the jump and springs from the present state. With x 300 and opacity
    // 0, the first starts at offset 300 and alpha 0, and the second ends there.
    if (view_->animateFrom()) {
        // The start state is shown at once, even when called from inside another animations closure.
        ui::ViewAnimation::performWithoutAnimation([this] {
            view_->setTransform(settingsTransform());
            view_->setAlpha(view_->opacity());
        });
    }
    const double duration = view_->duration();
    const double delay = view_->delay();
    const float damping = view_->damping();
    const float velocity = view_->velocity();
    const unsigned options =
        getAnimationOptions(view_->curve()) | ui::ViewAnimationOptions::AllowUserInteraction;

    std::weak_ptr<Motion> weak = std::static_pointer_cast<Motion>(shared_from_this());
    auto animations = [weak] {
        std::shared_ptr<Motion> motion = weak.lock();
        if (!motion || !motion->view_) {
            return;
        }
        Animatable& view = *motion->view_;
        if (view.animateFrom()) {
            view.setTransform(AffineTransform::identity());
            view.setAlpha(1);
        } else {
            view.setTransform(motion->settingsTransform());
            view.setAlpha(view.opacity());
        }
    };
    // The caller's completion runs first so that it still reads the settings of this animation.
    auto finished = [weak, completion = std::move(completion)](bool) {
        // The finished flag is ignored, so an interrupted spring also runs the completion and the
        // reset. The engine is locked only afterwards, as the completion may release it.
        if (completion) {
            completion();
        }
        if (std::shared_ptr<Motion> motion = weak.lock()) {
            motion->resetAll();
        }
    };
    ui::View::animateWithDuration(duration, delay, damping, velocity, options, animations,
                                  std::move(finished));
}

void Motion::reset() {
    if (!view_) {
        return;
    }
    view_->setX(0);
    view_->setY(0);
    view_->setOpacity(1);
}

void Motion::resetAll() {
    if (!view_) {
        return;
    }
    view_->setX(0);
    view_->setY(0);
    view_->setAnimation("");
    view_->setOpacity(1);
    view_->setScaleX(1);
    view_->setScaleY(1);
    view_->setRotate(0);
    view_->setDamping(0.7f);
    view_->setVelocity(0.7f);
    view_->setRepeatCount(1);
    view_->setDelay(0);
    view_->setDuration(0.7f);
}

} // namespace animation
