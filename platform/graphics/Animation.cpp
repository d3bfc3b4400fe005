#include "platform/graphics/Animation.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace graphics {

namespace {
constexpr double kDefaultDuration = 0.25;

bool fillsBackwards(FillMode mode) {
    return mode == FillMode::Backwards || mode == FillMode::Both;
}
bool fillsForwards(FillMode mode) {
    return mode == FillMode::Forwards || mode == FillMode::Both;
}
} // namespace

// Zero, negative, infinite and NaN durations all take the default, so dividing by the result is
// always possible.
double Animation::cycleDuration() const {
    return duration_ > 0 && std::isfinite(duration_) ? duration_ : kDefaultDuration;
}

bool Animation::repeatsForever() const {
    // Written as a negation so that NaN counts as endless, along with infinity and FLT_MAX.
    return !(repeatCount_ < FLT_MAX);
}

double Animation::activeDuration() const {
    if (repeatsForever()) {
        return std::numeric_limits<double>::infinity();
    }
    const double count = repeatCount_ > 0 ? repeatCount_ : 1;
    return cycleDuration() * count * (autoreverses_ ? 2 : 1);
}

bool Animation::hasEndedAt(double elapsed) const {
    constexpr double kRoundingTolerance = 1e-9;
    return elapsed >= activeDuration() - kRoundingTolerance;
}

std::optional<double> Animation::fractionAt(double elapsed) const {
    if (elapsed < 0) {
        if (!fillsBackwards(fillMode_)) {
            return std::nullopt;
        }
        elapsed = 0;
    }
    const double active = activeDuration();
    bool atEnd = false;
    if (hasEndedAt(elapsed)) {
        if (!fillsForwards(fillMode_)) {
            return std::nullopt;
        }
        elapsed = active;
        atEnd = true;
    }
    // Count in half cycles: the odd ones of an autoreversing animation run backwards.
    const double position = elapsed / cycleDuration();
    double whole = std::floor(position);
    double fraction = position - whole;
    if (atEnd && fraction == 0 && whole > 0) {
        whole -= 1;
        fraction = 1;
    }
    if (autoreverses_ && std::fmod(whole, 2) == 1) {
        fraction = 1 - fraction;
    }
    return timingFunction_ ? timingFunction_->evaluateAt(fraction) : fraction;
}

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(std::string keyPath) {
    return std::make_shared<BasicAnimation>(std::move(keyPath));
}

std::shared_ptr<Animation> BasicAnimation::copy() const {
    return std::make_shared<BasicAnimation>(*this);
}

// When both ends are set, by is ignored. To 10 with by 2 starts from 8; by 2 alone over an
// underlying 5 runs from 5 to 7. With nothing set, both ends are the underlying value.
std::optional<AnimationValue> BasicAnimation::valueAt(double fraction,
                                                      const AnimationValue& underlying) const {
    std::optional<AnimationValue> from = from_;
    std::optional<AnimationValue> to = to_;
    if (from && !to) {
        to = by_ ? from->adding(*by_) : underlying;
    } else if (!from && to) {
        from = by_ ? to->subtracting(*by_) : underlying;
    } else if (!from && !to) {
        from = underlying;
        to = by_ ? underlying.adding(*by_) : underlying;
    }
    if (!from || !to) {
        return std::nullopt;
    }
    return AnimationValue::interpolate(*from, *to, fraction);
}

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::animationWithKeyPath(std::string keyPath) {
    return std::make_shared<KeyframeAnimation>(std::move(keyPath));
}

std::shared_ptr<Animation> KeyframeAnimation::copy() const {
    return std::make_shared<KeyframeAnimation>(*this);
}

std::vector<double> KeyframeAnimation::effectiveKeyTimes() const {
    bool fits = keyTimes_.size() == values_.size();
    for (std::size_t i = 0; fits && i < keyTimes_.size(); ++i) {
        const double time = keyTimes_[i];
        // Equal neighbours are allowed, and NaN fails these comparisons, so one bad time discards
        // the whole list.
        fits = time >= 0 && time <= 1 && (i == 0 || time >= keyTimes_[i - 1]);
    }
    if (fits) {
        return keyTimes_;
    }
    std::vector<double> even(values_.size(), 0.0);
    for (std::size_t i = 1; i < even.size(); ++i) {
        // Five values land at 0, 0.25, 0.5, 0.75 and 1. The loop starts at 1, so a single value
        // never divides by zero.
        even[i] = static_cast<double>(i) / static_cast<double>(even.size() - 1);
    }
    return even;
}

std::optional<AnimationValue> KeyframeAnimation::valueAt(double fraction, const AnimationValue&) const {
    if (values_.empty()) {
        return std::nullopt;
    }
    const std::vector<double> times = effectiveKeyTimes();
    if (values_.size() == 1 || fraction <= times.front()) {
        return values_.front();
    }
    for (std::size_t i = 1; i < times.size(); ++i) {
        // A fraction exactly on a key time belongs to the next stretch, so with times 0, 0.5, 0.5,
        // 1 the value jumps at 0.5 to the third entry. The last key has no next stretch and takes
        // its own time.
        if (fraction < times[i] || (fraction == times[i] && i + 1 == times.size())) {
            const double span = times[i] - times[i - 1];
            // For times 0.4 and 1, fraction 0.7 is halfway. A stretch of no length gives its end
            // value.
            const double local = span > 0 ? (fraction - times[i - 1]) / span : 1;
            return AnimationValue::interpolate(values_[i - 1], values_[i], local);
        }
    }
    // Reached when the fraction lies past the last key time; the last value is held.
    return values_.back();
}

} // namespace graphics
