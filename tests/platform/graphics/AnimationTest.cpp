/*
 * Checks what a layer shows while animations run on it, and when their completions are called.
 * Time comes from a manual clock, and the tests ask the layer for its presentation at a chosen
 * absolute instant, so nothing has to wait. Completions take another path: ending, replacing or
 * removing an animation leads to a stop that the shared AnimationDriver reports at a tick, with a
 * flag telling whether the animation finished. The second fixture builds on the first and records
 * those stops in order. The driver outlives a single test, so teardown lets it deliver what is
 * left.
 */
#include "platform/graphics/AnimationDriver.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/MediaClock.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace graphics {
namespace {

constexpr double kStart = 1000;
constexpr float kPi = std::numbers::pi_v<float>;

class LayerAnimationTest : public ::testing::Test {
protected:
    // The model opacity of 0.3 differs from both ends of the usual 0 to 1 fade, so a sample tells
    // whether the model or an end of the animation is showing. The position serves the additive
    // keyframes, which need a base other than zero.
    void SetUp() override {
        MediaClock::setManual(kStart);
        layer = Layer::create();
        layer->setOpacity(0.3f);
        layer->setPosition({100, 50});
    }
    // Order matters. Dropping the layer stops what still runs on it, and the tick then reports
    // those stops while the fixture that the completions point to is still alive. The system clock
    // comes back last, so that tick still uses manual time.
    void TearDown() override {
        layer.reset();
        AnimationDriver::shared().tick();
        MediaClock::restoreSystem();
    }

    // No timing function is set, so progress is linear and, with the default duration, the opacity
    // equals the fraction of the cycle that has passed: 0.25 s in gives 0.25.
    static std::shared_ptr<BasicAnimation> opacityFromZeroToOne(double duration = 1) {
        auto animation = BasicAnimation::animationWithKeyPath("opacity");
        animation->setFromValue(0);
        animation->setToValue(1);
        animation->setDuration(duration);
        return animation;
    }

    // The values are offsets, because the animation is additive: 30 on the model's x of 100 shows
    // as 130. Spaced evenly, the five values lie 0.25 s apart.
    static std::shared_ptr<KeyframeAnimation> shake(std::vector<double> keyTimes) {
        auto animation = KeyframeAnimation::animationWithKeyPath("position.x");
        animation->setValues({0, 30, -30, 30, 0});
        animation->setKeyTimes(std::move(keyTimes));
        animation->setDuration(1);
        animation->setAdditive(true);
        return animation;
    }

    // Samples without ticking the driver or moving the clock, so looking past the end of an
    // animation neither removes it nor calls its completion.
    float opacityAt(double elapsed) const { return layer->presentationAt(kStart + elapsed).opacity; }

    LayerPtr layer;
};

// A repeat count of 0 plays one cycle. With autoreverse a cycle is followed by its way back, so
// 1.25 s is 0.25 into the return and shows 0.75. A count of 1.5 ends halfway through the second
// cycle, hence 0.5 when filled forwards. In the endless reversing case the period is 2 s, and
// 12345.25 leaves 1.25, again 0.75.
TEST_F(LayerAnimationTest, CycleTimingAtChosenInstants) {
    struct Case {
        const char* name;
        float repeatCount;
        bool autoreverses;
        FillMode fill;
        double elapsed;
        float opacity;
    };
    const Case cases[] = {
        {"start", 0, false, FillMode::Removed, 0, 0},
        {"middle", 0, false, FillMode::Removed, 0.5, 0.5},
        {"after the end the model shows", 0, false, FillMode::Removed, 1.0, 0.3f},
        {"second cycle", 2, false, FillMode::Removed, 1.25, 0.25},
        {"autoreverse runs back", 0, true, FillMode::Removed, 1.25, 0.75},
        {"autoreverse forward half", 0, true, FillMode::Removed, 0.5, 0.5},
        {"fractional repeat count", 1.5f, false, FillMode::Removed, 1.25, 0.25},
        {"fractional repeat count ends", 1.5f, false, FillMode::Removed, 1.5, 0.3f},
        {"fill forwards holds the end", 0, false, FillMode::Forwards, 5, 1},
        {"fill forwards after autoreverse holds the start", 2, true, FillMode::Forwards, 9, 0},
        {"fill forwards after a fractional count", 1.5f, false, FillMode::Forwards, 9, 0.5},
        {"endless", FLT_MAX, false, FillMode::Removed, 12345.25, 0.25},
        {"endless by infinity", HUGE_VALF, true, FillMode::Removed, 12345.25, 0.75},
    };
    for (const Case& c : cases) {
        auto animation = opacityFromZeroToOne();
        animation->setRepeatCount(c.repeatCount);
        animation->setAutoreverses(c.autoreverses);
        animation->setFillMode(c.fill);
        animation->setRemovedOnCompletion(c.fill == FillMode::Removed);
        // Reusing the key replaces the animation of the previous case, so a sample never mixes two
        // cases.
        layer->addAnimation(animation, "fade");
        EXPECT_NEAR(opacityAt(c.elapsed), c.opacity, 1e-5) << c.name;
    }
}

TEST_F(LayerAnimationTest, BeginTimeAndBackwardsFill) {
    auto animation = opacityFromZeroToOne();
    // Begin times are absolute clock readings, not delays. This one is 1002, so the sample at 2.5
    // s lies half a second into the fade.
    animation->setBeginTime(kStart + 2);
    layer->addAnimation(animation, "later");
    EXPECT_FLOAT_EQ(opacityAt(1), 0.3f) << "the model shows before the begin time";
    EXPECT_FLOAT_EQ(opacityAt(2.5), 0.5f);

    animation->setFillMode(FillMode::Backwards);
    // The layer holds its own copy, so the new fill mode takes effect only when the animation is
    // added again.
    layer->addAnimation(animation, "later");
    EXPECT_FLOAT_EQ(opacityAt(1), 0) << "backwards fill shows the start value";

    // The clock now reads 1003, which becomes the start of an animation whose begin time is 0. At
    // 1003.25 it is a quarter through, while "later" ran from 1002 to 1003 and has no forwards
    // fill, so it adds nothing.
    MediaClock::advance(3);
    auto now = opacityFromZeroToOne();
    layer->addAnimation(now, "now");
    EXPECT_FLOAT_EQ(layer->presentationAt(kStart + 3.25).opacity, 0.25f) << "begin time 0 is when added";
    EXPECT_EQ(layer->model().opacity, 0.3f) << "animations never touch the model";
}

TEST_F(LayerAnimationTest, DefaultDurationAndTimingFunction) {
    auto animation = opacityFromZeroToOne(0);
    layer->addAnimation(animation, "fade");
    EXPECT_FLOAT_EQ(opacityAt(0.125), 0.5f) << "duration 0 means a quarter second";

    auto eased = opacityFromZeroToOne();
    eased->setTimingFunction(TimingFunction::defaultFunction());
    layer->addAnimation(eased, "fade");
    // A linear run would show 0.5 here; the default curve is well ahead of that at half time.
    EXPECT_NEAR(opacityAt(0.5), 0.802403, 1e-5);
}

// A missing end is worked out from the other values or from the model. By alone runs 0.3 to 0.7,
// from and by 0.2 to 0.6, and by and to works backwards from the end, 0.6 to 1.0; the expected
// numbers are the midpoints.
TEST_F(LayerAnimationTest, FromToByCombinations) {
    struct Case {
        const char* name;
        std::optional<AnimationValue> from, to, by;
        float atHalf;
    };
    // The model opacity is 0.3.
    const Case cases[] = {
        {"from and to", 0.0f, 1.0f, std::nullopt, 0.5f},
        {"from only runs to the model", 0.9f, std::nullopt, std::nullopt, 0.6f},
        {"to only runs from the model", std::nullopt, 0.9f, std::nullopt, 0.6f},
        {"by only", std::nullopt, std::nullopt, 0.4f, 0.5f},
        {"from and by", 0.2f, std::nullopt, 0.4f, 0.4f},
        {"by and to", std::nullopt, 1.0f, 0.4f, 0.8f},
    };
    for (const Case& c : cases) {
        auto animation = BasicAnimation::animationWithKeyPath("opacity");
        // Passing an empty optional leaves that value unset, which is not the same as setting it
        // to 0.
        animation->setFromValue(c.from);
        animation->setToValue(c.to);
        animation->setByValue(c.by);
        animation->setDuration(1);
        layer->addAnimation(animation, "fade");
        EXPECT_NEAR(opacityAt(0.5), c.atHalf, 1e-5) << c.name;
    }
}

// Key times count only if there is one for each value, they do not decrease and they stay within 0
// and 1; otherwise the values are spaced evenly. Evenly, 0.375 s is midway between 30 and -30, so
// x is 100. With the matching list, 0.7 s is midway between -30 at 0.5 and 30 at 0.9, which is 100
// as well.
TEST_F(LayerAnimationTest, KeyframesWithAndWithoutMatchingKeyTimes) {
    struct Case {
        const char* name;
        std::vector<double> keyTimes;
        double elapsed;
        float x;
    };
    // Additive on position.x 100.
    const Case cases[] = {
        {"six key times for five values: spaced evenly", {0, 0.2, 0.4, 0.6, 0.8, 1}, 0.125, 115},
        {"evenly: on a key frame", {0, 0.2, 0.4, 0.6, 0.8, 1}, 0.25, 130},
        {"evenly: between the two negatives", {0, 0.2, 0.4, 0.6, 0.8, 1}, 0.375, 100},
        {"no key times", {}, 0.625, 100},
        {"matching key times", {0, 0.1, 0.5, 0.9, 1}, 0.05, 115},
        {"matching key times, later segment", {0, 0.1, 0.5, 0.9, 1}, 0.7, 100},
        {"decreasing key times are ignored", {0, 0.5, 0.4, 0.9, 1}, 0.125, 115},
        {"key times outside 0…1 are ignored", {0, 0.2, 0.4, 0.6, 1.5}, 0.125, 115},
    };
    for (const Case& c : cases) {
        layer->addAnimation(shake(c.keyTimes), "shake");
        EXPECT_NEAR(layer->presentationAt(kStart + c.elapsed).position.x, c.x, 1e-4) << c.name;
        // A path to one component must leave its sibling as the model has it.
        EXPECT_EQ(layer->presentationAt(kStart + c.elapsed).position.y, 50) << c.name;
    }
}

// One value has no segment to interpolate, so it holds for the whole duration. An empty list has
// no effect at all; since it takes over the key "single", the 0.3 can only come from the model.
TEST_F(LayerAnimationTest, KeyframeEdgeLists) {
    auto single = KeyframeAnimation::animationWithKeyPath("opacity");
    single->setValues({0.7f});
    single->setDuration(1);
    layer->addAnimation(single, "single");
    EXPECT_FLOAT_EQ(opacityAt(0.5), 0.7f);

    auto empty = KeyframeAnimation::animationWithKeyPath("opacity");
    empty->setDuration(1);
    layer->addAnimation(empty, "single");
    EXPECT_FLOAT_EQ(opacityAt(0.5), 0.3f);
}

// A sub-path changes one part of the transform and keeps the rest of the model's. Additive values
// join that part in its own terms: scale 1 plus 0.2 gives 1.2, and rotation 0.5 plus 0.3 gives
// 0.8. Translation stays outside the scale: halfway to 40 it is 20 on a model scaled by 2, not 40.
TEST_F(LayerAnimationTest, TransformSubPaths) {
    struct Case {
        const char* name;
        const char* keyPath;
        std::vector<AnimationValue> values;
        bool additive;
        AffineTransform model;
        double elapsed;
        AffineTransform expected;
    };
    const auto identity = AffineTransform::identity();
    const Case cases[] = {
        {"additive scale",
         "transform.scale",
         {0, 0.2f, -0.2f, 0.2f, 0},
         true,
         identity,
         0.25,
         AffineTransform::makeScale(1.2f, 1.2f)},
        {"scale x alone",
         "transform.scale.x",
         {1, 1.3f, 0.7f, 1.3f, 1},
         false,
         identity,
         0.125,
         AffineTransform::makeScale(1.15f, 1)},
        {"scale y alone",
         "transform.scale.y",
         {1, 0.5f, 1, 0.5f, 1},
         false,
         identity,
         0.25,
         AffineTransform::makeScale(1, 0.5f)},
        {"rotation z",
         "transform.rotation.z",
         {0, kPi},
         false,
         identity,
         0.5,
         AffineTransform::makeRotation(kPi / 2)},
        {"additive rotation on a rotated model",
         "transform.rotation",
         {0, 0.3f, -0.3f, 0.3f, 0},
         true,
         AffineTransform::makeRotation(0.5f),
         0.25,
         AffineTransform::makeRotation(0.8f)},
        {"scale keeps the model's translation",
         "transform.scale",
         {1, 3},
         false,
         AffineTransform::makeTranslation(10, 20),
         0.5,
         AffineTransform::makeScale(2, 2).concatenating(AffineTransform::makeTranslation(10, 20))},
        {"translation x",
         "transform.translation.x",
         {0, 40},
         false,
         AffineTransform::makeScale(2, 2),
         0.5,
         AffineTransform::makeScale(2, 2).concatenating(AffineTransform::makeTranslation(20, 0))},
    };
    for (const Case& c : cases) {
        layer->setAffineTransform(c.model);
        auto animation = KeyframeAnimation::animationWithKeyPath(c.keyPath);
        animation->setValues(c.values);
        animation->setAdditive(c.additive);
        animation->setDuration(1);
        layer->addAnimation(animation, "t");
        const AffineTransform shown = layer->presentationAt(kStart + c.elapsed).transform.affineTransform();
        EXPECT_NEAR(shown.a, c.expected.a, 1e-5) << c.name;
        EXPECT_NEAR(shown.b, c.expected.b, 1e-5) << c.name;
        EXPECT_NEAR(shown.c, c.expected.c, 1e-5) << c.name;
        EXPECT_NEAR(shown.d, c.expected.d, 1e-5) << c.name;
        // Translations here reach 20 while the other entries stay near 1, so float rounding gets
        // more room.
        EXPECT_NEAR(shown.tx, c.expected.tx, 1e-4) << c.name;
        EXPECT_NEAR(shown.ty, c.expected.ty, 1e-4) << c.name;
    }
}

TEST_F(LayerAnimationTest, EndlessSpinTurnsOnceEveryPeriod) {
    auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setFromValue(0);
    spin->setToValue(2 * kPi);
    spin->setDuration(0.9);
    // This literal is the largest float, the same value as the FLT_MAX that the cycle cases treat
    // as endless.
    spin->setRepeatCount(3.4028235e38f);
    layer->addAnimation(spin, "");
    // A quarter of the 0.9 s period is 0.225 s, a quarter turn, so m11 is 0 and m12 is 1. Whole
    // periods added on top must not change that. The last instant needs double precision: near
    // 900000 a float moves in steps of 0.0625 s, a visible jump in the angle.
    for (const double elapsed : {0.225, 0.9 * 1000 + 0.225, 0.9 * 1e6 + 0.225}) {
        const Transform3D shown = layer->presentationAt(kStart + elapsed).transform;
        EXPECT_NEAR(shown.m11, 0, 1e-3) << elapsed;
        EXPECT_NEAR(shown.m12, 1, 1e-3) << elapsed;
    }
    AnimationDriver::shared().tick(kStart + 1e7);
    EXPECT_TRUE(layer->hasRunningAnimations());
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{""});
}

TEST_F(LayerAnimationTest, WholeTransformFlip) {
    const float width = 200;
    Transform3D perspective;
    perspective.m34 = -0.5f / width;
    const Transform3D flipped = perspective.concatenating(Transform3D::makeRotation(kPi, 0, 1, 0));
    auto flip = BasicAnimation::animationWithKeyPath("transform");
    // Both angle and axis are zero. The checks below rely on this acting as the identity, with m11
    // at 1 and m34 at 0.
    flip->setFromValue(Transform3D::makeRotation(0, 0, 0, 0));
    flip->setToValue(flipped);
    flip->setDuration(1);
    flip->setFillMode(FillMode::Forwards);
    flip->setRemovedOnCompletion(false);
    layer->addAnimation(flip, "3d");
    EXPECT_NEAR(layer->presentationAt(kStart + 0.5).transform.m11, 0, 1e-5);
    // The perspective term is -0.0025 at the end and 0 at the start, so halfway it is -0.00125.
    // Such small numbers need the tighter tolerance.
    EXPECT_NEAR(layer->presentationAt(kStart + 0.5).transform.m34, perspective.m34 / 2, 1e-7);
    EXPECT_EQ(layer->presentationAt(kStart + 2).transform, flipped);
}

TEST_F(LayerAnimationTest, LaterAnimationsBuildOnEarlierOnes) {
    auto fade = opacityFromZeroToOne();
    layer->addAnimation(fade, "fade");
    auto extra = BasicAnimation::animationWithKeyPath("opacity");
    extra->setFromValue(0.1f);
    extra->setToValue(0.1f);
    extra->setAdditive(true);
    extra->setDuration(1);
    layer->addAnimation(extra, "extra");
    // The additive 0.1 lands on the 0.5 that the fade has produced, not on the model, which would
    // give 0.4.
    EXPECT_NEAR(opacityAt(0.5), 0.6, 1e-6);
}

// Three ways to be unusable: a path that names nothing, values of the wrong type for the path, and
// a list that mixes types. None may change the presentation. No duration is set, so the tick a
// second later is well past the default quarter second.
TEST_F(LayerAnimationTest, UnknownKeyPathsAndMismatchedValuesAreIgnored) {
    auto unknown = BasicAnimation::animationWithKeyPath("sparkle.level");
    unknown->setFromValue(0);
    unknown->setToValue(1);
    auto mismatched = BasicAnimation::animationWithKeyPath("opacity");
    mismatched->setFromValue(Point{1, 2});
    mismatched->setToValue(Point{3, 4});
    auto mixed = KeyframeAnimation::animationWithKeyPath("position");
    mixed->setValues({Point{0, 0}, 5.0f});
    bool unknownFinished = false;
    unknown->setCompletion([&](bool finished) { unknownFinished = finished; });
    layer->addAnimation(unknown, "a");
    layer->addAnimation(mismatched, "b");
    layer->addAnimation(mixed, "c");
    EXPECT_EQ(layer->presentationAt(kStart + 0.1), layer->model());
    AnimationDriver::shared().tick(kStart + 1);
    EXPECT_TRUE(unknownFinished) << "an ignored animation still runs its time and completes";
}

// Adding takes a copy. If the layer shared the object, the later change would make the fade run
// from 0 to 0 and show 0. A lookup by key hands back the layer's copy, so the pointers differ, and
// an unknown key gives null.
TEST_F(LayerAnimationTest, ChangingAnAnimationAfterAddingItDoesNotAffectTheLayer) {
    auto fade = opacityFromZeroToOne();
    layer->addAnimation(fade, "fade");
    fade->setToValue(0);
    EXPECT_FLOAT_EQ(opacityAt(0.5), 0.5f);
    EXPECT_NE(layer->animationForKey("fade"), fade);
    EXPECT_EQ(layer->animationForKey("missing"), nullptr);
}

// Adds a record of completions to the layer fixture, so tests can check which stops were reported,
// in what order and with which flag.
class AnimationCompletionTest : public LayerAnimationTest {
protected:
    std::shared_ptr<BasicAnimation> recorded(const std::string& name, double duration = 1) {
        auto animation = opacityFromZeroToOne(duration);
        // The name is captured by value because the completion runs at a later tick, when the
        // caller's string may be gone.
        animation->setCompletion([this, name](bool finished) { stops.push_back({name, finished}); });
        return animation;
    }
    std::vector<std::pair<std::string, bool>> stops;
};

TEST_F(AnimationCompletionTest, RemovedWhenDoneWithFinishedTrue) {
    layer->addAnimation(recorded("fade"), "fade");
    AnimationDriver::shared().tick(kStart + 0.99);
    EXPECT_TRUE(stops.empty());
    EXPECT_TRUE(AnimationDriver::shared().needsTick());
    // The end belongs to the finished state: a tick at exactly begin time plus duration completes
    // the animation. With nothing left to run, the driver asks for no further ticks.
    AnimationDriver::shared().tick(kStart + 1);
    EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"fade", true}}));
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_FALSE(layer->hasRunningAnimations());
    EXPECT_FALSE(AnimationDriver::shared().needsTick());
    AnimationDriver::shared().tick(kStart + 2);
    EXPECT_EQ(stops.size(), 1u) << "a completion runs once";
}

TEST_F(AnimationCompletionTest, AClockMovedOnByExactlyTheDurationEndsIt) {
    // 1000 + 0.3 - 1000 is a rounding step below 0.3: the end must still be seen.
    for (const double duration : {0.3, 0.1, 0.7, 1.1}) {
        SCOPED_TRACE(duration);
        stops.clear();
        // The advance below moves the clock, so each round sets it back; otherwise the sums would
        // round from a different start.
        MediaClock::setManual(kStart);
        layer->addAnimation(recorded("fade", duration), "fade");
        MediaClock::advance(duration);
        AnimationDriver::shared().tick();
        EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"fade", true}}));
    }
}

// The replaced animation is reported with false, and only at the next tick. Callers of
// addAnimation therefore never have their own completions run in the middle of the call.
TEST_F(AnimationCompletionTest, ReplacedUnderTheSameKeyStopsUnfinishedAtTheNextTick) {
    layer->addAnimation(recorded("first"), "fade");
    layer->addAnimation(recorded("second"), "fade");
    EXPECT_TRUE(stops.empty()) << "never called back from inside addAnimation";
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"fade"});
    AnimationDriver::shared().tick(kStart + 0.5);
    EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"first", false}}));
    AnimationDriver::shared().tick(kStart + 1);
    EXPECT_EQ(stops.back(), (std::pair<std::string, bool>{"second", true}));
}

TEST_F(AnimationCompletionTest, RemovalAndLayerDeathStopUnfinished) {
    layer->addAnimation(recorded("a"), "a");
    layer->addAnimation(recorded("b"), "b");
    layer->addAnimation(recorded("c"), "c");
    layer->removeAnimationForKey("b");
    layer->removeAnimationForKey("not there");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"a", "c"}));
    layer->removeAllAnimations();
    auto other = Layer::create();
    other->addAnimation(recorded("d"), "d");
    other.reset();
    AnimationDriver::shared().tick(kStart + 0.1);
    // Stops come in the order they arose: "b" was removed by itself, "a" and "c" went together in
    // the order they were added, and "d" is reported although its layer no longer exists. Removing
    // an unknown key leaves no entry.
    EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{
                         {"b", false}, {"a", false}, {"c", false}, {"d", false}}));
}

// Being attached and running are separate: once its time is up the animation is reported as
// finished and no longer counts as running, yet its key stays and the forwards fill keeps showing
// 1.
TEST_F(AnimationCompletionTest, KeptAfterCompletionWhenAskedAndStillReported) {
    auto kept = recorded("kept");
    kept->setRemovedOnCompletion(false);
    kept->setFillMode(FillMode::Forwards);
    layer->addAnimation(kept, "kept");
    AnimationDriver::shared().tick(kStart + 1.5);
    EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"kept", true}}));
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(layer->hasRunningAnimations());
    EXPECT_FLOAT_EQ(opacityAt(3), 1);
}

TEST_F(AnimationCompletionTest, ACompletionMayStartTheNextAnimation) {
    auto first = opacityFromZeroToOne();
    first->setCompletion([this](bool) {
        auto next = recorded("next");
        // The explicit begin time puts the second fade at 1001 to 1002, straight after the first,
        // without depending on the clock reading at the moment the completion runs. The key is
        // reused from inside a tick, so the driver must cope with additions while it reports.
        next->setBeginTime(kStart + 1);
        layer->addAnimation(next, "fade");
    });
    layer->addAnimation(first, "fade");
    AnimationDriver::shared().tick(kStart + 1);
    EXPECT_TRUE(layer->hasRunningAnimations());
    EXPECT_FLOAT_EQ(opacityAt(1.5), 0.5f);
    AnimationDriver::shared().tick(kStart + 2);
    EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"next", true}}));
}

// An animation whose begin time lies ahead must keep the driver asking for ticks, or nothing would
// be there to start and finish it.
TEST_F(AnimationCompletionTest, AWaitingAnimationNeedsTicks) {
    auto later = recorded("later");
    later->setBeginTime(kStart + 10);
    layer->addAnimation(later, "later");
    AnimationDriver::shared().tick(kStart + 5);
    EXPECT_TRUE(AnimationDriver::shared().needsTick());
    EXPECT_TRUE(stops.empty());
    AnimationDriver::shared().tick(kStart + 11);
    EXPECT_EQ(stops.size(), 1u);
}

} // namespace
} // namespace graphics
