/*
 * Joins a platform view class to the animation engine by deriving from both the view and
 * `Animatable`, so the engine can work on the view through that interface alone. Settings wait in
 * plain fields until the engine reads them through the getters. Load events, layout events and the
 * animate calls all go through `motion()`, which makes the engine the first time it is needed. The
 * engine gets a reference back to this object, so the destructor has to detach it.
 */
#pragma once

#include "animation/Animatable.h"
#include "animation/Motion.h"

#include <memory>
#include <string>
#include <utility>

namespace animation {

/// Makes the platform view class `Base` animatable: stores the seventeen settings with their defaults,
/// owns one engine made on first use, and hands the load and layout events and the animate operations to
/// it. The settings are plain values: writing one tells nobody.
template <typename Base> class Motionable : public Base, public Animatable {
public:
    // Every argument goes to `Base`, so a subclass can offer just the constructor forms its view
    // has; with no arguments this is also the default constructor.
    template <typename... Args> explicit Motionable(Args&&... args) : Base(std::forward<Args>(args)...) {}

    // The engine is held by shared pointer and may outlive the view, so it is told here, while the
    // settings still exist. Testing the pointer instead of calling `motion()` avoids making an
    // engine just to detach it.
    ~Motionable() override {
        if (motion_) {
            motion_->detachView();
        }
    }

    bool autostart() const override { return autostart_; }
    void setAutostart(bool autostart) override { autostart_ = autostart; }
    bool autohide() const override { return autohide_; }
    void setAutohide(bool autohide) override { autohide_ = autohide; }
    const std::string& animation() const override { return animation_; }
    void setAnimation(std::string animation) override { animation_ = std::move(animation); }
    float force() const override { return force_; }
    void setForce(float force) override { force_ = force; }
    float delay() const override { return delay_; }
    void setDelay(float delay) override { delay_ = delay; }
    float duration() const override { return duration_; }
    void setDuration(float duration) override { duration_ = duration; }
    float damping() const override { return damping_; }
    void setDamping(float damping) override { damping_ = damping; }
    float velocity() const override { return velocity_; }
    void setVelocity(float velocity) override { velocity_ = velocity; }
    float repeatCount() const override { return repeatCount_; }
    void setRepeatCount(float repeatCount) override { repeatCount_ = repeatCount; }
    float x() const override { return x_; }
    void setX(float x) override { x_ = x; }
    float y() const override { return y_; }
    void setY(float y) override { y_ = y; }
    float scaleX() const override { return scaleX_; }
    void setScaleX(float scaleX) override { scaleX_ = scaleX; }
    float scaleY() const override { return scaleY_; }
    void setScaleY(float scaleY) override { scaleY_ = scaleY; }
    float rotate() const override { return rotate_; }
    void setRotate(float rotate) override { rotate_ = rotate; }
    const std::string& curve() const override { return curve_; }
    void setCurve(std::string curve) override { curve_ = std::move(curve); }
    float opacity() const override { return opacity_; }
    void setOpacity(float opacity) override { opacity_ = opacity; }
    bool animateFrom() const override { return animateFrom_; }
    void setAnimateFrom(bool animateFrom) override { animateFrom_ = animateFrom; }

    // The `Base::` prefix in this group is required: without it each name would find the override
    // itself and recurse without end.
    const graphics::LayerPtr& layer() const override { return Base::layer(); }
    graphics::AffineTransform transform() const override { return Base::transform(); }
    void setTransform(const graphics::AffineTransform& transform) override { Base::setTransform(transform); }
    float alpha() const override { return Base::alpha(); }
    void setAlpha(float alpha) override { Base::setAlpha(alpha); }

    // The view finishes its own loading before the engine hears of it. This makes an engine even
    // for a view that never animates.
    void awakeFromNib() override {
        Base::awakeFromNib();
        motion().customAwakeFromNib();
    }
    // Layout can run many times; each pass reaches the same engine, after the view's own layout.
    void layoutSubviews() override {
        Base::layoutSubviews();
        motion().customLayoutSubviews();
    }

    void animate() override { motion().animate(); }
    void animateNext(Completion completion) override { motion().animateNext(std::move(completion)); }
    void animateTo() override { motion().animateTo(); }
    void animateToNext(Completion completion) override { motion().animateToNext(std::move(completion)); }

private:
    // Use this instead of `motion_`, which is null until the first call. There is no lock around
    // the test and the creation, so first calls must not race.
    Motion& motion() {
        if (!motion_) {
            motion_ = Motion::create(*this);
        }
        return *motion_;
    }

    // Defaults sit on the fields because constructor arguments all belong to `Base`; every
    // construction therefore starts from the same settings.
    bool autostart_ = false;
    bool autohide_ = false;
    std::string animation_;
    float force_ = 1;
    float delay_ = 0;
    float duration_ = 0.7f;
    float damping_ = 0.7f;
    float velocity_ = 0.7f;
    float repeatCount_ = 1;
    float x_ = 0;
    float y_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotate_ = 0;
    std::string curve_;
    float opacity_ = 1;
    bool animateFrom_ = false;
    std::shared_ptr<Motion> motion_;
};

} // namespace animation
