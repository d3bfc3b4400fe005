#pragma once

#include "platform/graphics/Geometry.h"

#include <array>
#include <optional>
#include <string_view>

namespace graphics {

inline constexpr const char* kMediaTimingFunctionLinear = "linear";
inline constexpr const char* kMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kMediaTimingFunctionDefault = "default";

/// A timing curve as a value: maps the progress of an animation (0…1) to the progress of its value.
/// Linear, a cubic Bézier from (0, 0) to (1, 1) (the curve of CSS cubic-bezier), or a damped spring.
class TimingFunction {
public:
    enum class Kind { Linear, CubicBezier, Spring };

    TimingFunction() = default;
    static TimingFunction linear();
    static TimingFunction easeIn();
    static TimingFunction easeOut();
    static TimingFunction easeInEaseOut();
    static TimingFunction defaultFunction();
    /// One of the kMediaTimingFunction… names; none for any other name.
    static std::optional<TimingFunction> functionWithName(std::string_view name);
    static TimingFunction withControlPoints(float c1x, float c1y, float c2x, float c2y);
    /// A spring from 0 to 1 over `duration` seconds: damping ratio (1 = no overshoot), initial velocity
    /// in distances per second. The stiffness is chosen so that the motion has settled by the end.
    static TimingFunction spring(float dampingRatio, float initialVelocity, double duration);

    Kind kind() const { return kind_; }
    /// (c1x, c1y, c2x, c2y); linear reports (0, 0, 1, 1), a spring (0, 0, 1, 1) too.
    std::array<float, 4> controlPoints() const;
    /// Control point 0 is (0, 0), 1 and 2 the curve's own, 3 is (1, 1); other indexes give (0, 0).
    Point controlPointAtIndex(int index) const;
    float dampingRatio() const { return damping_; }
    float initialVelocity() const { return velocity_; }
    double springDuration() const { return duration_; }

    /// The value progress at time progress `progress`, clamped to 0…1; may overshoot 0…1 for curves
    /// whose control points leave it.
    double evaluateAt(double progress) const;

    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;

private:
    Kind kind_ = Kind::Linear;
    std::array<float, 4> points_{0, 0, 1, 1};
    float damping_ = 1;
    float velocity_ = 0;
    double duration_ = 0;
};

} // namespace graphics
