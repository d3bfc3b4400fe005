/*
 * Compares timing functions, which map progress in time to progress of an animation, with known
 * values. Cubic curves are checked against reference results, then for lookup by name, control
 * points and awkward shapes. Springs have no such table here; they are checked by their behaviour
 * at the ends, their overshoot and their response to an initial velocity.
 */
#include "platform/graphics/TimingFunction.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

// Each case evaluates one curve at one point. easeIn and easeOut mirror each other, which the
// table shows at 0.5: 0.315357 + 0.684643 = 1. Control points with y outside 0 to 1 may push the
// result below 0 or above 1, but progress itself is clamped, so -3 acts as 0 and 7 as 1.
TEST(TimingFunctionTest, NamedCurvesMatchCSSValues) {
    struct Case {
        const char* name;
        TimingFunction function;
        double at;
        double expected;
    };
    // Reference values of the CSS cubic-bezier curves, solved to full precision.
    const Case cases[] = {
        {"default 0.5", TimingFunction::defaultFunction(), 0.5, 0.802403},
        {"default 0.25", TimingFunction::defaultFunction(), 0.25, 0.408511},
        {"default 0.9", TimingFunction::defaultFunction(), 0.9, 0.994316},
        {"easeIn 0.5", TimingFunction::easeIn(), 0.5, 0.315357},
        {"easeIn 0.1", TimingFunction::easeIn(), 0.1, 0.017027},
        {"easeOut 0.5", TimingFunction::easeOut(), 0.5, 0.684643},
        {"easeOut 0.75", TimingFunction::easeOut(), 0.75, 0.906535},
        {"easeInEaseOut 0.25", TimingFunction::easeInEaseOut(), 0.25, 0.129162},
        {"easeInEaseOut 0.5", TimingFunction::easeInEaseOut(), 0.5, 0.5},
        {"linear 0.3", TimingFunction::linear(), 0.3, 0.3},
        {"back in dips below 0", TimingFunction::withControlPoints(0.6f, -0.28f, 0.735f, 0.045f), 0.25,
         -0.086946},
        {"back out overshoots", TimingFunction::withControlPoints(0.175f, 0.885f, 0.32f, 1.275f), 0.5,
         1.067553},
        {"end points are exact", TimingFunction::defaultFunction(), 1, 1},
        {"start point is exact", TimingFunction::easeIn(), 0, 0},
        {"progress is clamped below", TimingFunction::easeOut(), -3, 0},
        {"progress is clamped above", TimingFunction::easeOut(), 7, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.function.evaluateAt(c.at), c.expected, 1e-5) << c.name;
    }
}

TEST(TimingFunctionTest, NamesAndControlPoints) {
    EXPECT_EQ(TimingFunction::functionWithName("easeIn"), TimingFunction::easeIn());
    EXPECT_EQ(TimingFunction::functionWithName("default"), TimingFunction::defaultFunction());
    // Linear has a kind of its own, although it also reports control points, as checked below.
    EXPECT_EQ(TimingFunction::functionWithName("linear")->kind(), TimingFunction::Kind::Linear);
    // Names are matched with their exact case, and an unknown name gives an empty result instead
    // of a fallback curve.
    EXPECT_FALSE(TimingFunction::functionWithName("EaseIn"));
    EXPECT_FALSE(TimingFunction::functionWithName(""));

    const auto points = TimingFunction::easeInEaseOut().controlPoints();
    EXPECT_EQ(points, (std::array<float, 4>{0.42f, 0, 0.58f, 1}));
    // y is not limited to 1: 1.1 + 0.6666667 = 1.7666667 is kept as given.
    const auto spring = TimingFunction::withControlPoints(0.5f, 1.1f + 2.0f / 3, 1, 1);
    EXPECT_FLOAT_EQ(spring.controlPointAtIndex(1).y, 1.7666667f);
    EXPECT_EQ(spring.controlPointAtIndex(2), (Point{1, 1}));
    // Index 0 is the fixed start of the curve; the two points passed in have indexes 1 and 2.
    EXPECT_EQ(spring.controlPointAtIndex(0), (Point{0, 0}));
    EXPECT_EQ(TimingFunction::linear().controlPoints(), (std::array<float, 4>{0, 0, 1, 1}));
}

TEST(TimingFunctionTest, DegenerateControlPointsStillGiveAFunction) {
    // Here x(t) = 4t³ - 6t² + 3t, whose slope is 0 at t = 0.5. A solver that divides by the slope
    // has to cope with that, and the answer there is still 0.5.
    const auto steep = TimingFunction::withControlPoints(1, 0, 0, 1);
    EXPECT_NEAR(steep.evaluateAt(0.5), 0.5, 1e-4);
    EXPECT_LT(steep.evaluateAt(0.4), steep.evaluateAt(0.6));
    // With x values outside 0 to 1 the curve could run backwards in time. No exact result is
    // required, only one that stays between 0 and 1.
    const auto outOfRange = TimingFunction::withControlPoints(1.5f, 0, -0.5f, 1);
    const double value = outOfRange.evaluateAt(0.3);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 1);
}

TEST(TimingFunctionTest, SpringStartsAtZeroEndsAtOneAndOvershootsWhenUnderdamped) {
    const auto bouncy = TimingFunction::spring(0.3f, 0, 1.0);
    const auto critical = TimingFunction::spring(1, 0, 1.0);
    const auto sluggish = TimingFunction::spring(2, 0, 1.0);
    for (const auto& spring : {bouncy, critical, sluggish}) {
        EXPECT_NEAR(spring.evaluateAt(0), 0, 1e-9);
        // The end must be exactly 1, not merely close, so that an animation finishes on its target
        // value. The start has a tiny tolerance.
        EXPECT_EQ(spring.evaluateAt(1), 1);
        EXPECT_NEAR(spring.evaluateAt(0.98), 1, 0.01) << "settled by the end";
    }
    double highest = 0;
    double previous = 0;
    bool monotonic = true;
    // Samples both springs in steps of 0.01: the bouncy one must pass 1.1 somewhere, and the
    // critical one must never fall back by more than rounding error.
    for (int i = 1; i <= 100; ++i) {
        highest = std::max(highest, bouncy.evaluateAt(i / 100.0));
        const double value = critical.evaluateAt(i / 100.0);
        monotonic = monotonic && value >= previous - 1e-9;
        previous = value;
    }
    EXPECT_GT(highest, 1.1);
    EXPECT_TRUE(monotonic);
    // Compared early, at 0.05, where the initial velocity still shows; later both springs settle
    // at 1.
    EXPECT_GT(TimingFunction::spring(1, 5, 1.0).evaluateAt(0.05), critical.evaluateAt(0.05))
        << "an initial velocity pushes the start";
}

} // namespace
} // namespace graphics
