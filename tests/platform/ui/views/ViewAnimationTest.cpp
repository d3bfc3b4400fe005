/*
 * Runs view animations on a hand-driven clock and compares the model values of a view with what
 * its layer shows. Clock and run loop are separate here: advancing the clock moves the
 * presentation, while completions arrive through the main loop, so a test advances first and pumps
 * afterwards. The fixture owns the view and an optional flag that the shared completion callback
 * fills in. The cases cover curves, springs, delay, replacement, removal, grouping, touch handling
 * and autoreverse.
 */
#include "platform/ui/views/ViewAnimation.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/View.h"

#include <gtest/gtest.h>
#include <optional>

namespace ui {
namespace {

using graphics::MediaClock;
using Options = ViewAnimationOptions;

constexpr double kWatchdogSeconds = 5;
constexpr float kTolerance = 1e-4f;

/// Runs on a manual media clock so presentation values are exact; pumps the main loop for completions.
class ViewAnimationTest : public ::testing::Test {
protected:
    // The clock stands still from here until advance() is called, so a value read twice without
    // advancing is the same.
    void SetUp() override { MediaClock::setManual(1000); }
    void TearDown() override {
        // Let completions of this test's animations run before the next test.
        dispatch::RunLoop::main().runFor(0.02);
        // Comes after the drain, so late completions still run under the manual clock.
        MediaClock::restoreSystem();
    }

    static void advance(double seconds) { MediaClock::advance(seconds); }
    // The time limit turns a completion that never comes into a failed assertion instead of an
    // endless wait.
    static bool pumpUntil(const std::function<bool()>& predicate) {
        return dispatch::RunLoop::main().runUntil(predicate, kWatchdogSeconds);
    }
    /// A few turns of the main loop (completions that are not due must not run).
    static void pumpBriefly() { dispatch::RunLoop::main().runFor(0.03); }

    // Reads what is on screen at the current clock time; view->alpha() would give the model value,
    // which jumps to its target at once.
    float shownAlpha() const { return view->layer()->presentation().opacity; }
    float shownX() const { return view->layer()->presentation().position.x; }

    // This frame puts the centre at (5, 5), the starting point of the position animations below.
    ViewPtr view = View::create({0, 0, 10, 10});
    // Empty while no completion has run, false when the animation was cut short, true when it ran
    // to its end.
    std::optional<bool> finished;
    // Captures the fixture itself, so it must not run after the fixture is destroyed; the drain in
    // TearDown() gives pending completions their turn before that.
    View::AnimationCompletion record = [this](bool value) { finished = value; };
};

TEST_F(ViewAnimationTest, ModelChangesAtOnceAndPresentationFollowsTheCurve) {
    view->setAlpha(0);
    // With a linear curve from 0 to 1 over one second, the shown alpha equals the elapsed seconds.
    View::animateWithDuration(
        1, 0, Options::CurveLinear, [&] { view->setAlpha(1); }, record);
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_NEAR(shownAlpha(), 0, kTolerance);
    advance(0.25);
    EXPECT_NEAR(shownAlpha(), 0.25f, kTolerance);
    advance(0.25);
    EXPECT_NEAR(shownAlpha(), 0.5f, kTolerance);
    // Turning the loop at half time shows that the completion waits for the animation clock and
    // not merely for the next turn.
    pumpBriefly();
    EXPECT_FALSE(finished.has_value());
    advance(0.5);
    EXPECT_NEAR(shownAlpha(), 1, kTolerance);
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(ViewAnimationTest, CurveOptionPicksTheTimingFunction) {
    struct Case {
        const char* name;
        unsigned options;
        float low;
        float high;
    };
    // Progress at the middle of the duration.
    const Case cases[] = {
        {"linear", Options::CurveLinear, 0.5f - kTolerance, 0.5f + kTolerance},
        {"ease in", Options::CurveEaseIn, 0.0f, 0.4f},
        {"ease out", Options::CurveEaseOut, 0.6f, 1.0f},
        {"ease in out", Options::CurveEaseInOut, 0.5f - kTolerance, 0.5f + kTolerance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left on the layer, so the new animation starts from the
        // alpha of 0 set next.
        view->layer()->removeAllAnimations();
        view->setAlpha(0);
        View::animateWithDuration(2, 0, c.options, [&] { view->setAlpha(1); });
        // One of two seconds is half the duration: linear and the symmetric ease in-out show 0.5
        // there, ease in lags behind and ease out runs ahead.
        advance(1);
        EXPECT_GE(shownAlpha(), c.low);
        EXPECT_LE(shownAlpha(), c.high);
        advance(1);
    }
    EXPECT_EQ(timingFunctionForAnimationOptions(Options::CurveEaseIn), graphics::TimingFunction::easeIn());
    // A bit unrelated to curves must not disturb the choice of the timing function.
    EXPECT_EQ(timingFunctionForAnimationOptions(Options::CurveLinear | Options::AllowUserInteraction),
              graphics::TimingFunction::linear());
}

TEST_F(ViewAnimationTest, SpringOvershootsOnlyBelowCriticalDamping) {
    struct Case {
        float damping;
        bool overshoots;
    };
    for (const Case c : {Case{0.5f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.damping);
        view->layer()->removeAllAnimations();
        view->setCenter({0, 5});
        View::animateWithDuration(1, 0, c.damping, 0, 0, [&] { view->setCenter({100, 5}); });
        EXPECT_EQ(view->center().x, 100);
        EXPECT_NEAR(shownX(), 0, kTolerance);
        // The peak has to be tracked in small steps, because both springs end near 100 and the
        // last value alone would not tell them apart.
        float highest = 0;
        for (int step = 0; step < 100; ++step) {
            advance(0.01);
            highest = std::max(highest, shownX());
        }
        // The margin of 0.5 keeps rounding around 100 from counting as an overshoot.
        EXPECT_EQ(highest > 100.5f, c.overshoots) << highest;
        EXPECT_NEAR(shownX(), 100, 0.5f);
    }
}

TEST_F(ViewAnimationTest, SpringSettlesByTheEndOfItsDuration) {
    View::animateWithDuration(
        0.7, 0, 0.7f, 0.7f, 0,
        [&] {
            view->setCenter({205, 5});
        },
        record);
    advance(0.35);
    EXPECT_GT(shownX(), 5);
    // At 0.69 of 0.7 seconds the spring is already within half a point of 205, so dropping the
    // animation causes no visible jump. The next 0.02 passes the end, after which the model value
    // is shown exactly.
    advance(0.34);
    EXPECT_NEAR(shownX(), 205, 0.5f);
    advance(0.02);
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
    EXPECT_EQ(shownX(), 205);
}

TEST_F(ViewAnimationTest, DelayHoldsTheOldPresentation) {
    // Set outside an animation closure, so it applies at once and becomes the value held during
    // the delay.
    view->setTransform(graphics::AffineTransform::makeTranslation(300, 0));
    View::animateWithDuration(
        1, 1, Options::CurveLinear, [&] { view->setTransform(graphics::AffineTransform::identity()); },
        record);
    EXPECT_TRUE(view->transform().isIdentity());
    auto shownTranslation = [&] { return view->layer()->presentation().transform.affineTransform().tx; };
    EXPECT_NEAR(shownTranslation(), 300, kTolerance);
    advance(0.75);
    EXPECT_NEAR(shownTranslation(), 300, kTolerance);
    // At 1.5 seconds the one-second delay is over and half the linear run is done, so 300 has
    // fallen to 150.
    advance(0.75);
    EXPECT_NEAR(shownTranslation(), 150, 1e-2f);
    pumpBriefly();
    // The completion is due at delay plus duration, here 2 seconds, not after the duration alone.
    EXPECT_FALSE(finished.has_value());
    advance(0.5);
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
}

TEST_F(ViewAnimationTest, ReplacedAnimationCompletesUnfinishedAndMotionStaysContinuous) {
    std::optional<bool> second;
    View::animateWithDuration(
        1, 0, Options::CurveLinear,
        [&] {
            view->setCenter({105, 5});
        },
        record);
    advance(0.5);
    const float before = shownX();
    View::animateWithDuration(
        1, 0, Options::CurveLinear,
        [&] {
            view->setCenter({5, 5});
        },
        [&](bool value) { second = value; });
    // The first run went from 5 towards 105 and shows 55 at half time. The second must start from
    // that shown 55, not from the model's 105, or the view would jump.
    EXPECT_NEAR(shownX(), before, 1e-3f);
    // The clock is not advanced here: being replaced is enough to end the first animation, and its
    // callback gets false while the second is still running.
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_FALSE(*finished);
    EXPECT_FALSE(second.has_value());
    advance(1);
    ASSERT_TRUE(pumpUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(*second);
    EXPECT_EQ(shownX(), 5);
}

TEST_F(ViewAnimationTest, RemovingTheLayersAnimationsCompletesUnfinished) {
    View::animateWithDuration(
        1, [&] { view->setAlpha(0.5f); }, record);
    view->layer()->removeAllAnimations();
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_FALSE(*finished);
}

TEST_F(ViewAnimationTest, ZeroDurationAppliesAtOnceAndCompletesOnALaterTurn) {
    View::animateWithDuration(
        0, [&] { view->setAlpha(0.5f); }, record);
    EXPECT_EQ(view->alpha(), 0.5f);
    EXPECT_EQ(shownAlpha(), 0.5f);
    // The callback must not run inside the animate call, even with nothing to wait for, so callers
    // can rely on it coming later.
    EXPECT_FALSE(finished.has_value());
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
}

TEST_F(ViewAnimationTest, ClosureThatChangesNothingCompletesWhenItsTimeIsUp) {
    View::animateWithDuration(
        0.5, 0.5, 0, [] {}, record);
    // Duration and delay of 0.5 add up to one second, so nothing is due at 0.75 although no
    // property is being animated.
    advance(0.75);
    pumpBriefly();
    EXPECT_FALSE(finished.has_value());
    advance(0.25);
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
}

TEST_F(ViewAnimationTest, GroupCompletesOnceAfterAllItsProperties) {
    int calls = 0;
    View::animateWithDuration(
        1, 0, Options::CurveLinear,
        [&] {
            // Changes both centre and size, so this one call accounts for two of the four
            // animation keys.
            view->setFrame({50, 50, 20, 20});
            view->setAlpha(0);
            view->setBackgroundColor(graphics::Color::white());
        },
        [&](bool value) {
            ++calls;
            finished = value;
        });
    const auto keys = view->layer()->animationKeys();
    EXPECT_EQ(keys.size(), 4u); // position, bounds, opacity, background colour
    advance(1);
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    // Gives a surplus second call the chance to show up before the count is checked.
    pumpBriefly();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(*finished);
}

TEST_F(ViewAnimationTest, AnimatedViewsTakeTouchesOnlyWhenAllowed) {
    auto root = View::create({0, 0, 100, 100});
    root->addSubview(view);
    View::animateWithDuration(
        1, 0, 0, [&] { view->setAlpha(0.5f); }, record);
    // The point lies inside the half-transparent view, yet the touch falls through to the root
    // while the animation runs.
    EXPECT_EQ(root->hitTest({5, 5}), root);
    advance(1);
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(root->hitTest({5, 5}), view);

    View::animateWithDuration(1, 0, Options::AllowUserInteraction, [&] { view->setAlpha(1); });
    EXPECT_EQ(root->hitTest({5, 5}), view);
}

TEST_F(ViewAnimationTest, ChangesWithoutAnimationAreNotAnimated) {
    // The inner call wins over the enclosing animation, so the layer gets no animation and shows
    // 0.2 immediately.
    View::animateWithDuration(1, [&] { View::performWithoutAnimation([&] { view->setAlpha(0.2f); }); });
    EXPECT_EQ(shownAlpha(), 0.2f);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(ViewAnimationTest, AutoreverseReturnsBeforeSnappingToTheModel) {
    view->setAlpha(0);
    View::animateWithDuration(
        1, 0, Options::CurveLinear | Options::Autoreverse, [&] { view->setAlpha(1); }, record);
    // One second forward and half a second back gives 0.5. At 2 seconds the way back ends at 0,
    // and once the animation is gone the model's 1 shows.
    advance(1.5);
    EXPECT_NEAR(shownAlpha(), 0.5f, kTolerance);
    advance(0.5);
    ASSERT_TRUE(pumpUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(shownAlpha(), 1);
}

} // namespace
} // namespace ui
