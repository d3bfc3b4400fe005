#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Layer.h"

#include <functional>
#include <string>

namespace animation {

/// The contract between an animatable view and its engine: the seventeen animation settings, the view's
/// layer, transform and alpha, and the four animate operations. The engine reaches the view only through it.
class Animatable {
public:
    using Completion = std::function<void()>;

    virtual ~Animatable() = default;

    virtual bool autostart() const = 0;
    virtual void setAutostart(bool autostart) = 0;
    virtual bool autohide() const = 0;
    virtual void setAutohide(bool autohide) = 0;
    virtual const std::string& animation() const = 0;
    virtual void setAnimation(std::string animation) = 0;
    virtual float force() const = 0;
    virtual void setForce(float force) = 0;
    virtual float delay() const = 0;
    virtual void setDelay(float delay) = 0;
    virtual float duration() const = 0;
    virtual void setDuration(float duration) = 0;
    virtual float damping() const = 0;
    virtual void setDamping(float damping) = 0;
    virtual float velocity() const = 0;
    virtual void setVelocity(float velocity) = 0;
    virtual float repeatCount() const = 0;
    virtual void setRepeatCount(float repeatCount) = 0;
    virtual float x() const = 0;
    virtual void setX(float x) = 0;
    virtual float y() const = 0;
    virtual void setY(float y) = 0;
    virtual float scaleX() const = 0;
    virtual void setScaleX(float scaleX) = 0;
    virtual float scaleY() const = 0;
    virtual void setScaleY(float scaleY) = 0;
    virtual float rotate() const = 0;
    virtual void setRotate(float rotate) = 0;
    virtual float opacity() const = 0;
    virtual void setOpacity(float opacity) = 0;
    virtual bool animateFrom() const = 0;
    virtual void setAnimateFrom(bool animateFrom) = 0;
    virtual const std::string& curve() const = 0;
    virtual void setCurve(std::string curve) = 0;

    virtual const graphics::LayerPtr& layer() const = 0;
    virtual graphics::AffineTransform transform() const = 0;
    virtual void setTransform(const graphics::AffineTransform& transform) = 0;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;

    /// Plays the preset; the settings describe the state the view comes from.
    virtual void animate() = 0;
    virtual void animateNext(Completion completion) = 0;
    /// Plays the preset; the settings describe the state the view goes to.
    virtual void animateTo() = 0;
    virtual void animateToNext(Completion completion) = 0;

protected:
    Animatable() = default;
    Animatable(const Animatable&) = default;
    Animatable& operator=(const Animatable&) = default;
};

} // namespace animation
