/*
 * Builds timing curves and evaluates them at a given progress. Presets are looked up in one table,
 * and the factories only store parameters; the mathematics runs in evaluateAt, which cleans its
 * input and then branches on the kind. A Bézier is evaluated by first solving x(t) = progress for
 * the parameter t, then taking y(t). A spring turns progress into seconds and uses the closed
 * solution for its damping range.
 */
#include "platform/graphics/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

struct NamedCurve {
    std::string_view name;
    std::array<float, 4> points;
};

// The named curves' control points, all in one place.
constexpr NamedCurve kNamedCurves[] = {
    {kMediaTimingFunctionLinear, {0, 0, 1, 1}},
    {kMediaTimingFunctionEaseIn, {0.42f, 0, 1, 1}},
    {kMediaTimingFunctionEaseOut, {0, 0, 0.58f, 1}},
    {kMediaTimingFunctionEaseInEaseOut, {0.42f, 0, 0.58f, 1}},
    {kMediaTimingFunctionDefault, {0.25f, 0.1f, 0.25f, 1}},
};

// The name must be in kNamedCurves, because the optional is dereferenced without a test.
TimingFunction named(std::string_view name) {
    return *TimingFunction::functionWithName(name);
}

// Polynomial coefficients of one coordinate of the Bézier curve with end points 0 and 1.
struct Cubic {
    double a, b, c;
    // Turns the Bernstein form into powers of t; the constant term is 0, and a + b + c = 1 puts
    // the end at 1. Control values 0.42 and 1 give c = 1.26, b = 0.48, a = -0.74.
    Cubic(double p1, double p2) {
        c = 3 * p1;
        b = 3 * (p2 - p1) - c;
        a = 1 - c - b;
    }
    double at(double t) const { return ((a * t + b) * t + c) * t; }
    double slopeAt(double t) const { return (3 * a * t + 2 * b) * t + c; }
};

// Finds the curve parameter whose x is `x`: Newton's method first, bisection when it stalls.
double solveCurveX(const Cubic& curveX, double x) {
    constexpr double kEpsilon = 1e-7;
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = curveX.at(t) - x;
        if (std::fabs(error) < kEpsilon) {
            return t;
        }
        const double slope = curveX.slopeAt(t);
        // A nearly flat slope would throw the next Newton step far away, so bisection takes over.
        if (std::fabs(slope) < 1e-6) {
            break;
        }
        // For x = 0.5 on the easeIn curve, the first guess 0.5 gives x 0.6575 and slope 1.185, so
        // t moves to about 0.367.
        t -= error / slope;
    }
    // Restarts from the full interval, as Newton may have left it. Halving relies on x never
    // decreasing with t, which the clamped x control values in evaluateAt ensure.
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 64 && low < high; ++i) {
        const double value = curveX.at(t);
        if (std::fabs(value - x) < kEpsilon) {
            return t;
        }
        if (x > value) {
            low = t;
        } else {
            high = t;
        }
        t = (low + high) / 2;
    }
    return t;
}

// Displacement of a unit spring released 1 away from its rest point, as progress towards it.
double springProgress(double dampingRatio, double velocity, double duration, double time) {
    // Chosen so the envelope has decayed to 1/1000 at the end.
    constexpr double kSettle = 6.907755278982137; // ln(1000)
    // The floor keeps zero or negative damping from dividing by zero below.
    const double zeta = std::max(dampingRatio, 0.01);
    if (zeta < 1) {
        // Underdamped: the oscillation decays as e^(-zeta·omega·time). With zeta 0.5 and duration
        // 1, omega is about 13.8 and the exponent at the end is -6.9, that is 1/1000. The factor b
        // makes the initial slope equal the velocity.
        const double omega = kSettle / (zeta * duration);
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double b = (velocity - zeta * omega) / damped;
        return 1 + std::exp(-zeta * omega * time) * (-std::cos(damped * time) + b * std::sin(damped * time));
    }
    // Both decay rates coincide here, so the two-exponential formula below would divide by zero.
    if (zeta == 1) {
        const double omega = 9.23 / duration; // e^(-x)(1 + x) = 1/1000
        return 1 + std::exp(-omega * time) * (-1 + (velocity - omega) * time);
    }
    // Overdamped: the slower rate r1 sets the settling time. Zeta 1.25 has root 0.75, so for
    // duration 1, r1 is about -6.9 and r2 about -27.6. c1 and c2 sum to -1, which starts the
    // motion at 0.
    const double root = std::sqrt(zeta * zeta - 1);
    const double omega = kSettle / ((zeta - root) * duration);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    const double c1 = (velocity + r2) / (r1 - r2);
    const double c2 = -1 - c1;
    return 1 + c1 * std::exp(r1 * time) + c2 * std::exp(r2 * time);
}

} // namespace

TimingFunction TimingFunction::linear() {
    return named(kMediaTimingFunctionLinear);
}
TimingFunction TimingFunction::easeIn() {
    return named(kMediaTimingFunctionEaseIn);
}
TimingFunction TimingFunction::easeOut() {
    return named(kMediaTimingFunctionEaseOut);
}
TimingFunction TimingFunction::easeInEaseOut() {
    return named(kMediaTimingFunctionEaseInEaseOut);
}
TimingFunction TimingFunction::defaultFunction() {
    return named(kMediaTimingFunctionDefault);
}

std::optional<TimingFunction> TimingFunction::functionWithName(std::string_view name) {
    for (const NamedCurve& curve : kNamedCurves) {
        if (curve.name == name) {
            // Returns the default value so that its kind is Linear; a Bézier with the same points
            // would compare unequal to it.
            if (curve.name == kMediaTimingFunctionLinear) {
                return TimingFunction{};
            }
            const auto& p = curve.points;
            return withControlPoints(p[0], p[1], p[2], p[3]);
        }
    }
    return std::nullopt;
}

// Points are stored as given, and evaluateAt limits the x values only when it uses them.
TimingFunction TimingFunction::withControlPoints(float c1x, float c1y, float c2x, float c2y) {
    TimingFunction function;
    function.kind_ = Kind::CubicBezier;
    function.points_ = {c1x, c1y, c2x, c2y};
    return function;
}

TimingFunction TimingFunction::spring(float dampingRatio, float initialVelocity, double duration) {
    TimingFunction function;
    function.kind_ = Kind::Spring;
    function.damping_ = dampingRatio;
    function.velocity_ = initialVelocity;
    function.duration_ = duration;
    return function;
}

std::array<float, 4> TimingFunction::controlPoints() const {
    return points_;
}

Point TimingFunction::controlPointAtIndex(int index) const {
    switch (index) {
    case 1:
        return {points_[0], points_[1]};
    case 2:
        return {points_[2], points_[3]};
    case 3:
        return {1, 1};
    default:
        return {0, 0};
    }
}

double TimingFunction::evaluateAt(double progress) const {
    // Comparisons with NaN are false, so clamp would let it through.
    if (std::isnan(progress)) {
        progress = 0;
    }
    progress = std::clamp(progress, 0.0, 1.0);
    switch (kind_) {
    case Kind::Linear:
        return progress;
    case Kind::CubicBezier: {
        if (progress == 0 || progress == 1) {
            return progress;
        }
        // x must stay within 0…1 for the curve to be a function of time.
        const Cubic curveX(std::clamp(points_[0], 0.0f, 1.0f), std::clamp(points_[2], 0.0f, 1.0f));
        // Only x is clamped; y may lie outside 0…1, which is what lets a curve overshoot.
        const Cubic curveY(points_[1], points_[3]);
        return curveY.at(solveCurveX(curveX, progress));
    }
    case Kind::Spring:
        // The formula still leaves a small remainder at the end, so the final value is set to
        // exactly 1. The negated test also catches a NaN duration.
        if (progress == 1 || !(duration_ > 0)) {
            return 1;
        }
        return springProgress(damping_, velocity_, duration_, progress * duration_);
    }
    return progress;
}

} // namespace graphics
