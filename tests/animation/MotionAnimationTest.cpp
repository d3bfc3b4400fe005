/*
 * Tests the animation helpers by inspecting the animation they leave on a view's layer, and checks
 * which selectors the class registry knows. The tests that animate use a manual clock, so begin
 * times can be compared exactly and an animation ends when the test moves the time on. Completions
 * still arrive through the main run loop, so after each clock step the tests pump it before
 * checking results.
 */
#include "animation/MotionAnimation.h"

#include "animation/AnimationClasses.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/TimingFunction.h"
#include "platform/ui/views/View.h"
#include "tests/animation/AnimationTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace animation {
namespace {

using graphics::TimingFunction;
using testing::advanceClock;
using testing::ManualClockTest;
using testing::pumpUntil;

class MotionAnimationTest : public ManualClockTest {
protected:
    ui::ViewPtr root = ui::View::create({0, 0, 300, 300});
    // Covers x and y from 10 to 110, so the touch point (50, 50) used below hits this view and not
    // just the root.
    ui::ViewPtr view = ui::View::create({10, 10, 100, 100});

    void SetUp() override {
        // The base sets the manual clock and the active application state, which the tests here
        // depend on.
        ManualClockTest::SetUp();
        root->addSubview(view);
    }
    /// A small move, so the view stays under the test's touch point.
    MotionAnimation::Animations nudge() {
        // Captures the view pointer by value, so the closure keeps the view alive and does not
        // depend on the fixture.
        return [view = view] { view->setCenter({view->center().x + 1, view->center().y}); };
    }
};

// One row of the table: how to start the operation, and the delay and curve its animation must
// then show.
struct Case {
    const char* name;
    std::function<void(double duration, const MotionAnimation::Animations&)> run;
    double delay;
    std::optional<TimingFunction> curve; // none: the fixed spring
};

TEST_F(MotionAnimationTest, EachOperationRunsWithItsFixedParameters) {
    // Operations taking just a duration and animations go in directly. The others are wrapped in
    // lambdas that fix the extra argument: a delay of 0.4, a delay of 0, or a completion that does
    // nothing.
    const Case cases[] = {
        {"run", MotionAnimation::run, 0, std::nullopt},
        {"runEaseIn", MotionAnimation::runEaseIn, 0, TimingFunction::easeIn()},
        {"runEaseOut", MotionAnimation::runEaseOut, 0, TimingFunction::easeOut()},
        {"runEaseInOut", MotionAnimation::runEaseInOut, 0, TimingFunction::easeInEaseOut()},
        {"runLinear", MotionAnimation::runLinear, 0, TimingFunction::linear()},
        {"runWithDelay", [](double d, const auto& a) { MotionAnimation::runWithDelay(d, 0.4, a); }, 0.4,
         std::nullopt},
        {"runWithDelay 0", [](double d, const auto& a) { MotionAnimation::runWithDelay(d, 0, a); }, 0,
         std::nullopt},
        {"runWithCompletion",
         [](double d, const auto& a) { MotionAnimation::runWithCompletion(d, a, [](bool) {}); }, 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each round because the moves add up: the centre starts at x = 60 and ends
        // at 68 after eight cases, where the view still covers the touch point.
        const float startX = view->center().x;
        c.run(0.7, nudge());
        // The view holds its final position at once, even when the animation itself is delayed.
        EXPECT_FLOAT_EQ(view->center().x, startX + 1);
        const auto move = std::dynamic_pointer_cast<const graphics::BasicAnimation>(
            view->layer()->animationForKey("position"));
        ASSERT_TRUE(move);
        EXPECT_DOUBLE_EQ(move->duration(), 0.7);
        // Exact because the manual clock has not moved since the operation ran.
        EXPECT_DOUBLE_EQ(move->beginTime(), now() + c.delay);
        EXPECT_EQ(move->timingFunction(), c.curve.value_or(TimingFunction::spring(0.7f, 0.7f, 0.7)));
        // No options at all: not even the user-interaction one, so touches wait for the end.
        EXPECT_EQ(root->hitTest({50, 50}), root);
        // Longer than the slowest case, which needs 0.4 + 0.7 = 1.1 seconds.
        advanceClock(2);
        ASSERT_TRUE(pumpUntil([&] { return view->layer()->animationKeys().empty(); }));
        // Gives work still queued after the animation's removal a chance to run, so that touches
        // reach the view again.
        dispatch::RunLoop::main().runFor(0.01);
        EXPECT_EQ(root->hitTest({50, 50}), view);
    }
}

TEST_F(MotionAnimationTest, RunWithCompletionPassesTheFinishedFlagOn) {
    std::optional<bool> first;
    std::optional<bool> second;
    MotionAnimation::runWithCompletion(0.7, nudge(), [&](bool finished) { first = finished; });
    // Starts while the first move is in flight on the same view. The first is cut short and must
    // report false without any clock step.
    MotionAnimation::runWithCompletion(0.7, nudge(), [&](bool finished) { second = finished; });
    ASSERT_TRUE(pumpUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(*first);
    // Tests that the optional is still empty, not that the flag is false: with the clock standing
    // still, the second move cannot have ended.
    EXPECT_FALSE(second);
    // Passes the 0.7 second duration, so the second move ends naturally and reports true.
    advanceClock(1);
    ASSERT_TRUE(pumpUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(*second);
}

TEST(MotionAnimationRuntimeTest, TheRuntimeKnowsTheSevenClassOperations) {
    // Registers here so that the result does not depend on which tests ran before. No clock is
    // needed, hence the plain test without the fixture.
    registerAnimationClasses();
    auto& registry = foundation::ClassRegistry::shared();
    for (const char* selector :
         {"run:animations:", "runEaseIn:animations:", "runEaseOut:animations:", "runEaseInOut:animations:",
          "runLinear:animations:", "runWithDelay:delay:animations:",
          "runWithCompletion:animations:completion:"}) {
        SCOPED_TRACE(selector);
        EXPECT_TRUE(registry.classRespondsToSelector("MotionAnimation", selector));
    }
    // The counter-check: a name that was not registered must be denied, which shows that the loop
    // above is not passing for just any selector.
    EXPECT_FALSE(registry.classRespondsToSelector("MotionAnimation", "runSpring:animations:"));
    // An instance serves no purpose: none is made by name.
    EXPECT_FALSE(registry.create("MotionAnimation"));
}

} // namespace
} // namespace animation
