#pragma once

#include "platform/graphics/AnimationValue.h"
#include "platform/graphics/TimingFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace graphics {

/// What an animation shows outside its active time: Removed shows nothing (the model value),
/// Forwards holds the end value, Backwards the start value before the begin time, Both does both.
enum class FillMode { Removed, Forwards, Backwards, Both };

/// Timing shared by every layer animation. A layer takes a copy when the animation is added, so
/// changing an animation afterwards affects only later additions.
class Animation {
public:
    virtual ~Animation() = default;

    /// Length of one cycle in seconds; 0 means the default of 0.25 s.
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    /// Absolute media time (MediaClock) at which the animation starts; 0 means the time it is added.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double beginTime) { beginTime_ = beginTime; }
    /// Number of cycles, fractions allowed; 0 means 1, infinity or the largest float means forever.
    float repeatCount() const { return repeatCount_; }
    void setRepeatCount(float repeatCount) { repeatCount_ = repeatCount; }
    /// Each cycle runs forwards, then backwards.
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool autoreverses) { autoreverses_ = autoreverses; }
    /// None means linear.
    const std::optional<TimingFunction>& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::optional<TimingFunction> function) { timingFunction_ = function; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }

    /// Called once when the animation stops: finished is true when it ran to its end, false when it was
    /// removed, replaced under its key or its layer went away first. Delivered by AnimationDriver::tick.
    /// It lives as long as the layer keeps the animation, so it should hold its layer or view weakly.
    using Completion = std::function<void(bool finished)>;
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

    virtual std::shared_ptr<Animation> copy() const = 0;

    /// The effective cycle length (the default for 0 or a bad value).
    double cycleDuration() const;
    /// duration × repeat count × (2 when autoreversing); infinite for endless animations.
    double activeDuration() const;
    bool repeatsForever() const;
    /// True once `elapsed` seconds after the begin time reach the active duration. A clock moved on by
    /// exactly the duration may land a rounding step short of it; that still counts as the end.
    bool hasEndedAt(double elapsed) const;
    /// The cycle fraction after the timing function at `elapsed` seconds after the begin time,
    /// or none when the fill mode shows nothing at that time.
    std::optional<double> fractionAt(double elapsed) const;

protected:
    Animation() = default;
    Animation(const Animation&) = default;

private:
    double duration_ = 0;
    double beginTime_ = 0;
    float repeatCount_ = 0;
    bool autoreverses_ = false;
    std::optional<TimingFunction> timingFunction_;
    FillMode fillMode_ = FillMode::Removed;
    bool removedOnCompletion_ = true;
    Completion completion_;
};

using AnimationPtr = std::shared_ptr<Animation>;

/// An animation of one key path of a layer ("opacity", "position.x", "transform.scale", ...).
class PropertyAnimation : public Animation {
public:
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }
    /// The animated value is added to the value beneath (the model value, or earlier animations').
    bool isAdditive() const { return additive_; }
    void setAdditive(bool additive) { additive_ = additive; }

    /// The value at the eased `fraction`, given the key path's value beneath; none when the values
    /// do not fit together.
    virtual std::optional<AnimationValue> valueAt(double fraction,
                                                  const AnimationValue& underlying) const = 0;

protected:
    explicit PropertyAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    PropertyAnimation(const PropertyAnimation&) = default;

private:
    std::string keyPath_;
    bool additive_ = false;
};

/// From one value to another. Missing ends come from the value beneath: from alone runs to it, to alone
/// runs from it, by alone runs from it to it + by; from + by runs to from + by, by + to from to − by.
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(std::string keyPath);
    explicit BasicAnimation(std::string keyPath = {}) : PropertyAnimation(std::move(keyPath)) {}

    const std::optional<AnimationValue>& fromValue() const { return from_; }
    void setFromValue(std::optional<AnimationValue> value) { from_ = std::move(value); }
    const std::optional<AnimationValue>& toValue() const { return to_; }
    void setToValue(std::optional<AnimationValue> value) { to_ = std::move(value); }
    const std::optional<AnimationValue>& byValue() const { return by_; }
    void setByValue(std::optional<AnimationValue> value) { by_ = std::move(value); }

    std::shared_ptr<Animation> copy() const override;
    std::optional<AnimationValue> valueAt(double fraction, const AnimationValue& underlying) const override;

private:
    std::optional<AnimationValue> from_;
    std::optional<AnimationValue> to_;
    std::optional<AnimationValue> by_;
};

/// Through a list of values, linearly between neighbours. Key times (0…1, one per value, never
/// decreasing) place the values in the cycle; without them, or when they do not match the values one to
/// one (a different count, a time outside 0…1 or out of order), the values are spaced evenly.
class KeyframeAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<KeyframeAnimation> animationWithKeyPath(std::string keyPath);
    explicit KeyframeAnimation(std::string keyPath = {}) : PropertyAnimation(std::move(keyPath)) {}

    const std::vector<AnimationValue>& values() const { return values_; }
    void setValues(std::vector<AnimationValue> values) { values_ = std::move(values); }
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> keyTimes) { keyTimes_ = std::move(keyTimes); }

    /// The key times actually used: the given ones when they fit, else evenly spaced.
    std::vector<double> effectiveKeyTimes() const;

    std::shared_ptr<Animation> copy() const override;
    std::optional<AnimationValue> valueAt(double fraction, const AnimationValue& underlying) const override;

private:
    std::vector<AnimationValue> values_;
    std::vector<double> keyTimes_;
};

} // namespace graphics
