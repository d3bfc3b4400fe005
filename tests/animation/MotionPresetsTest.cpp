/*
 * Checks the preset step of the animation engine on a clock the tests control, mostly by walking
 * tables of names with the numbers each one must produce. A name set on the view reaches the
 * engine when `animatePreset` runs, either called directly on the fixture's engine or as part of
 * the view's `animate`. The outcome is then read back from two places: the view's settings, which
 * the spring uses, and the animations added to its layer under string keys. Curves are checked the
 * same way, from name to timing function and option bits. Tests that reuse one view clear or
 * overwrite what the previous row left, since settings and layer animations would otherwise carry
 * over.
 */
#include "animation/Motion.h"
#include "animation/MotionView.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/TimingFunction.h"
#include "tests/animation/AnimationTestSupport.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace animation {
namespace {

using graphics::BasicAnimation;
using graphics::KeyframeAnimation;
using graphics::TimingFunction;
using testing::ManualClockTest;

// The position in this array is the numeric value of the enumerator, so an entry moved here
// without the enum moving too breaks the name test. The size is spelled out: with fewer names than
// 27 the remaining entries would be null pointers.
constexpr std::array<const char*, 27> kPresetNames{
    "slideLeft", "slideRight", "slideDown", "slideUp",   "squeezeLeft", "squeezeRight", "squeezeDown",
    "squeezeUp", "fadeIn",     "fadeOut",   "fadeOutIn", "fadeInLeft",  "fadeInRight",  "fadeInDown",
    "fadeInUp",  "zoomIn",     "zoomOut",   "fall",      "shake",       "pop",          "flipX",
    "flipY",     "morph",      "squeeze",   "flash",     "wobble",      "swing"};

// Ordered by enumerator value like the presets above; index 4, for instance, must be the
// enumerator whose raw value is "spring".
constexpr std::array<const char*, 29> kCurveNames{
    "easeIn",       "easeOut",        "easeInOut",   "linear",       "spring",         "easeInSine",
    "easeOutSine",  "easeInOutSine",  "easeInQuad",  "easeOutQuad",  "easeInOutQuad",  "easeInCubic",
    "easeOutCubic", "easeInOutCubic", "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint",
    "easeOutQuint", "easeInOutQuint", "easeInExpo",  "easeOutExpo",  "easeInOutExpo",  "easeInCirc",
    "easeOutCirc",  "easeInOutCirc",  "easeInBack",  "easeOutBack",  "easeInOutBack"};

// Goes round in both directions: index to enumerator to name, then name back to the same
// enumerator. The loops run over the arrays, so a new enumerator is covered once its name is
// listed there.
TEST(MotionNamesTest, PresetsAndCurvesAreFoundByTheirExactNamesInOrder) {
    for (std::size_t i = 0; i < kPresetNames.size(); ++i) {
        const auto preset = static_cast<Motion::AnimationPreset>(i);
        EXPECT_EQ(Motion::rawValue(preset), kPresetNames[i]);
        EXPECT_EQ(Motion::animationPreset(kPresetNames[i]), preset) << kPresetNames[i];
    }
    for (std::size_t i = 0; i < kCurveNames.size(); ++i) {
        const auto curve = static_cast<Motion::AnimationCurve>(i);
        EXPECT_EQ(Motion::rawValue(curve), kCurveNames[i]);
        EXPECT_EQ(Motion::animationCurve(kCurveNames[i]), curve) << kCurveNames[i];
    }
    // Near misses in case, a trailing space and an extra letter: the lookup must compare the whole
    // string exactly and return an empty optional otherwise.
    for (const char* unknown : {"", "ZoomIn", "zoomin", "zoomIn ", "wobbles"}) {
        EXPECT_FALSE(Motion::animationPreset(unknown)) << unknown;
    }
    for (const char* unknown : {"", "EaseIn", "easein", "ease", "easeInOutBackX"}) {
        EXPECT_FALSE(Motion::animationCurve(unknown)) << unknown;
    }
}

/// A view with an engine of the test's own, so the preset step can be run on its own.
class PresetTest : public ManualClockTest {
protected:
    // The width of 200 matters: the flip test derives its perspective value from it.
    std::shared_ptr<MotionView> view = MotionView::create({0, 0, 200, 100});
    // Declared after the view so it goes first.
    std::shared_ptr<Motion> engine = Motion::create(*view);
};

// The alpha write happens before the name is looked up or regardless of the result, so unknown
// names must cause it as well.
TEST_F(PresetTest, EveryNameSetsTheAlphaTo099First) {
    std::vector<std::string> names(kPresetNames.begin(), kPresetNames.end());
    names.insert(names.end(), {"", "ZoomIn", "unknown"});
    for (const std::string& name : names) {
        // Starting from 0.5 in each round proves that this round's preset step wrote 0.99; the
        // reset below does not restore the alpha.
        view->setAlpha(0.5f);
        view->setAnimation(name);
        engine->animatePreset();
        EXPECT_FLOAT_EQ(view->alpha(), 0.99f) << name;
        engine->resetAll();
        // `resetAll` puts back settings, while animations already on the layer stay until they are
        // removed here.
        view->layer()->removeAllAnimations();
    }
}

// Complements the alpha test above: apart from that write, a name that matches no preset must
// leave the settings at their defaults and the layer without animations.
TEST_F(PresetTest, AnUnknownNameChangesNothingElse) {
    for (const char* name : {"", "ZoomIn", "slideleft", "nonsense"}) {
        view->setAnimation(name);
        // Some presets turn this flag off, so it is set to true beforehand to make such a change
        // visible.
        view->setAnimateFrom(true);
        engine->animatePreset();
        EXPECT_EQ(view->x(), 0) << name;
        EXPECT_EQ(view->y(), 0);
        EXPECT_EQ(view->scaleX(), 1);
        EXPECT_EQ(view->scaleY(), 1);
        EXPECT_EQ(view->rotate(), 0);
        EXPECT_EQ(view->opacity(), 1);
        EXPECT_TRUE(view->animateFrom());
        EXPECT_TRUE(view->layer()->animationKeys().empty());
    }
}

// One row of expected settings for a preset at a given force. Force scales just one quantity per
// preset: slides move 300 * force, so 600 at force 2, while squeezes keep their offset of 300 and
// scale by 3 * force instead. The plain fades ignore it.
struct SettingsCase {
    const char* name;
    float force;
    float x, y, scaleX, scaleY, rotate, opacity;
    // False for the presets whose settings describe the end of the movement instead of its start,
    // so that `animate` runs towards them.
    bool animateFrom;
};

// The rotation "fall" leaves at either force; what grows with force is its drop, from 600 to 1200.
constexpr float kFall = 0.2617994f;

// What `animate` leaves in the settings once the preset has run (the reset comes only at completion).
const SettingsCase kSettingsCases[] = {
    {"slideLeft", 1, 300, 0, 1, 1, 0, 1, true},     {"slideLeft", 2, 600, 0, 1, 1, 0, 1, true},
    {"slideRight", 1, -300, 0, 1, 1, 0, 1, true},   {"slideRight", 2, -600, 0, 1, 1, 0, 1, true},
    {"slideDown", 1, 0, -300, 1, 1, 0, 1, true},    {"slideDown", 2, 0, -600, 1, 1, 0, 1, true},
    {"slideUp", 1, 0, 300, 1, 1, 0, 1, true},       {"slideUp", 2, 0, 600, 1, 1, 0, 1, true},
    {"squeezeLeft", 1, 300, 0, 3, 1, 0, 1, true},   {"squeezeLeft", 2, 300, 0, 6, 1, 0, 1, true},
    {"squeezeRight", 1, -300, 0, 3, 1, 0, 1, true}, {"squeezeRight", 2, -300, 0, 6, 1, 0, 1, true},
    {"squeezeDown", 1, 0, -300, 1, 3, 0, 1, true},  {"squeezeDown", 2, 0, -300, 1, 6, 0, 1, true},
    {"squeezeUp", 1, 0, 300, 1, 3, 0, 1, true},     {"squeezeUp", 2, 0, 300, 1, 6, 0, 1, true},
    {"fadeIn", 1, 0, 0, 1, 1, 0, 0, true},          {"fadeIn", 2, 0, 0, 1, 1, 0, 0, true},
    {"fadeOut", 1, 0, 0, 1, 1, 0, 0, false},        {"fadeOut", 2, 0, 0, 1, 1, 0, 0, false},
    {"fadeInLeft", 1, 300, 0, 1, 1, 0, 0, true},    {"fadeInLeft", 2, 600, 0, 1, 1, 0, 0, true},
    {"fadeInRight", 1, -300, 0, 1, 1, 0, 0, true},  {"fadeInRight", 2, -600, 0, 1, 1, 0, 0, true},
    {"fadeInDown", 1, 0, -300, 1, 1, 0, 0, true},   {"fadeInDown", 2, 0, -600, 1, 1, 0, 0, true},
    {"fadeInUp", 1, 0, 300, 1, 1, 0, 0, true},      {"fadeInUp", 2, 0, 600, 1, 1, 0, 0, true},
    {"zoomIn", 1, 0, 0, 2, 2, 0, 0, true},          {"zoomIn", 2, 0, 0, 4, 4, 0, 0, true},
    {"zoomOut", 1, 0, 0, 2, 2, 0, 0, false},        {"zoomOut", 2, 0, 0, 4, 4, 0, 0, false},
    {"fall", 1, 0, 600, 1, 1, kFall, 1, false},     {"fall", 2, 0, 1200, 1, 1, kFall, 1, false},
};

// Runs the whole `animate` path through the view's own engine, not just the preset step. The
// manual clock is not advanced, so the spring does not finish and the settings can still be read
// before the reset.
TEST_F(PresetTest, SettingPresetsWriteTheirSettingsAndAddNoLayerAnimation) {
    for (const SettingsCase& c : kSettingsCases) {
        SCOPED_TRACE(std::string(c.name) + " at force " + std::to_string(c.force));
        // A fresh view per row keeps the settings and running spring of one preset out of the
        // next.
        auto subject = MotionView::create({0, 0, 200, 100});
        subject->setAnimation(c.name);
        subject->setForce(c.force);
        subject->animate();
        EXPECT_FLOAT_EQ(subject->x(), c.x);
        EXPECT_FLOAT_EQ(subject->y(), c.y);
        EXPECT_FLOAT_EQ(subject->scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(subject->scaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(subject->rotate(), c.rotate);
        EXPECT_FLOAT_EQ(subject->opacity(), c.opacity);
        EXPECT_EQ(subject->animateFrom(), c.animateFrom);
        // Only the spring's own view animations run.
        for (const std::string& key : subject->layer()->animationKeys()) {
            // A preset that added its own animation would show up under another key, such as
            // "shake" or "pop".
            EXPECT_TRUE(key == "transform" || key == "opacity") << key;
        }
    }
}

// What one layer animation must look like. The duration and begin time are missing from the fields
// because they are the same for all rows and are checked as constants in `expectAnimation`.
struct ExpectedAnimation {
    const char* key;
    const char* keyPath;
    std::vector<float> values; // keyframe values, or from and to of a basic animation
    // Selects the concrete type the animation is cast to, and with it how `values` is read.
    bool keyframe;
    // True when the view's curve must arrive as the timing function; false when the animation must
    // have no timing function at all.
    bool eased;
    // With the view's count at 3, a row expects 3 where the count is passed on, 6 where it is
    // doubled, and 0 where the preset does not use it.
    float repeatCount;
    bool autoreverses;
    bool additive;
};

// The animations one preset adds, in the order the layer must report their keys. Force multiplies
// the swing of the values: "shake" goes from 30 to 60 and "pop" from 0.2 to 0.4. In "morph" it
// scales the stretch, 1.3 to 2.6, but not the 0.7 shrink, and in "squeeze" just the horizontal
// stretch.
struct LayerCase {
    const char* name;
    float force;
    std::vector<ExpectedAnimation> animations;
};

// Added with duration 0.5, delay 0.25, repeat count 3 and the curve "easeInQuad".
const LayerCase kLayerCases[] = {
    {"fadeOutIn", 1, {{"fade", "opacity", {1, 0}, false, true, 0, true, false}}},
    {"fadeOutIn", 2, {{"fade", "opacity", {1, 0}, false, true, 0, true, false}}},
    {"shake", 1, {{"shake", "position.x", {0, 30, -30, 30, 0}, true, true, 3, false, true}}},
    {"shake", 2, {{"shake", "position.x", {0, 60, -60, 60, 0}, true, true, 3, false, true}}},
    {"pop", 1, {{"pop", "transform.scale", {0, 0.2f, -0.2f, 0.2f, 0}, true, true, 3, false, true}}},
    {"pop", 2, {{"pop", "transform.scale", {0, 0.4f, -0.4f, 0.4f, 0}, true, true, 3, false, true}}},
    {"morph",
     1,
     {{"morphX", "transform.scale.x", {1, 1.3f, 0.7f, 1.3f, 1}, true, true, 3, false, false},
      {"morphY", "transform.scale.y", {1, 0.7f, 1.3f, 0.7f, 1}, true, true, 3, false, false}}},
    {"morph",
     2,
     {{"morphX", "transform.scale.x", {1, 2.6f, 0.7f, 2.6f, 1}, true, true, 3, false, false},
      {"morphY", "transform.scale.y", {1, 0.7f, 2.6f, 0.7f, 1}, true, true, 3, false, false}}},
    {"squeeze",
     1,
     {{"morphX", "transform.scale.x", {1, 1.5f, 0.5f, 1.5f, 1}, true, true, 3, false, false},
      {"morphY", "transform.scale.y", {1, 0.5f, 1, 0.5f, 1}, true, true, 3, false, false}}},
    {"squeeze",
     2,
     {{"morphX", "transform.scale.x", {1, 3, 0.5f, 3, 1}, true, true, 3, false, false},
      {"morphY", "transform.scale.y", {1, 0.5f, 1, 0.5f, 1}, true, true, 3, false, false}}},
    {"flash", 1, {{"flash", "opacity", {1, 0}, false, false, 6, true, false}}},
    {"flash", 2, {{"flash", "opacity", {1, 0}, false, false, 6, true, false}}},
    {"wobble",
     1,
     {{"wobble", "transform.rotation", {0, 0.3f, -0.3f, 0.3f, 0}, true, false, 0, false, true},
      {"x", "position.x", {0, 30, -30, 30, 0}, true, true, 3, false, true}}},
    {"wobble",
     2,
     {{"wobble", "transform.rotation", {0, 0.6f, -0.6f, 0.6f, 0}, true, false, 0, false, true},
      {"x", "position.x", {0, 60, -60, 60, 0}, true, true, 3, false, true}}},
    {"swing", 1, {{"swing", "transform.rotation", {0, 0.3f, -0.3f, 0.3f, 0}, true, false, 0, false, true}}},
    {"swing", 2, {{"swing", "transform.rotation", {0, 0.6f, -0.6f, 0.6f, 0}, true, false, 0, false, true}}},
};

// Unpacks animation values into plain floats for comparison. A value of another type becomes NAN,
// which equals nothing, itself included, so the comparison fails instead of dereferencing a null
// pointer.
std::vector<float> numbersOf(const std::vector<graphics::AnimationValue>& values) {
    std::vector<float> numbers;
    for (const graphics::AnimationValue& value : values) {
        numbers.push_back(value.get<float>() ? *value.get<float>() : NAN);
    }
    return numbers;
}

// Compares the animation stored under the expected key with one table entry; `begin` is an
// absolute clock time, not a delay. The ASSERT macros return from this function alone, so after a
// fatal failure the caller still goes on to the next animation.
void expectAnimation(const graphics::Layer& layer, const ExpectedAnimation& expected, double begin) {
    SCOPED_TRACE(expected.key);
    // The cast gives null both when the key is absent and when the animation is of another kind,
    // and the assertion after it stops before any use.
    const auto added =
        std::dynamic_pointer_cast<const graphics::PropertyAnimation>(layer.animationForKey(expected.key));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->keyPath(), expected.keyPath);
    EXPECT_DOUBLE_EQ(added->duration(), 0.5);
    EXPECT_DOUBLE_EQ(added->beginTime(), begin);
    EXPECT_FLOAT_EQ(added->repeatCount(), expected.repeatCount);
    EXPECT_EQ(added->autoreverses(), expected.autoreverses);
    EXPECT_EQ(added->isAdditive(), expected.additive);
    if (expected.eased) {
        // The control points of "easeInQuad", the curve set by the caller; they must match the row
        // of that name in the curve table below.
        EXPECT_EQ(added->timingFunction(), TimingFunction::withControlPoints(0.55f, 0.085f, 0.68f, 0.53f));
    } else {
        EXPECT_FALSE(added->timingFunction());
    }
    if (expected.keyframe) {
        const auto keyframes = std::dynamic_pointer_cast<const KeyframeAnimation>(added);
        ASSERT_TRUE(keyframes);
        // Exact comparison without a tolerance. Forces 1 and 2 suit this because doubling a float
        // loses nothing: 0.3f * 2 is 0.6f to the bit.
        EXPECT_EQ(numbersOf(keyframes->values()), expected.values);
        EXPECT_EQ(keyframes->keyTimes(), (std::vector<double>{0, 0.2, 0.4, 0.6, 0.8, 1}));
        // One key time too many: the five values are spaced evenly.
        EXPECT_EQ(keyframes->effectiveKeyTimes(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    } else {
        const auto basic = std::dynamic_pointer_cast<const BasicAnimation>(added);
        ASSERT_TRUE(basic);
        // Both ends are optional, so they have to be present before the next line dereferences
        // them.
        ASSERT_TRUE(basic->fromValue() && basic->toValue());
        EXPECT_EQ(numbersOf({*basic->fromValue(), *basic->toValue()}), expected.values);
    }
}

// Calls the preset step alone, so no spring adds "transform" or "opacity" animations that would
// upset the exact list of keys.
TEST_F(PresetTest, LayerPresetsAddTheirAnimations) {
    for (const LayerCase& c : kLayerCases) {
        SCOPED_TRACE(std::string(c.name) + " at force " + std::to_string(c.force));
        // The view is shared by all rows; without this, the animations of the row before would
        // still be listed. "morph" and "squeeze" even use the same keys.
        view->layer()->removeAllAnimations();
        view->setAnimation(c.name);
        view->setForce(c.force);
        // 0.5 and 0.25 are exact in binary, so going from float settings to double times changes
        // nothing and the strict comparison of duration and begin time holds.
        view->setDuration(0.5f);
        view->setDelay(0.25f);
        view->setRepeatCount(3);
        view->setCurve("easeInQuad");
        engine->animatePreset();

        std::vector<std::string> keys;
        for (const ExpectedAnimation& expected : c.animations) {
            keys.push_back(expected.key);
            expectAnimation(*view->layer(), expected, now() + 0.25);
        }
        // Compares the complete list, so an additional animation or a different order of adding
        // fails too.
        EXPECT_EQ(view->layer()->animationKeys(), keys);
        // Layer presets leave the spring's settings alone.
        EXPECT_EQ(view->x(), 0);
        EXPECT_EQ(view->opacity(), 1);
        EXPECT_EQ(view->scaleX(), 1);
    }
}

// A fractional count shows that the doubling is done without rounding: 2.5 gives 5, whereas
// cutting it to 2 first would give 4.
TEST_F(PresetTest, FlashRepeatsTwiceTheRepeatCount) {
    view->setAnimation("flash");
    view->setRepeatCount(2.5f);
    engine->animatePreset();
    auto flash = view->layer()->animationForKey("flash");
    ASSERT_TRUE(flash);
    EXPECT_FLOAT_EQ(flash->repeatCount(), 5);
}

// Both flips are stored under the key "3d" and the layer is not cleared between rounds, so the
// second one has to replace the first for its matrix to be found.
TEST_F(PresetTest, FlipsTurnHalfwayInPerspective) {
    struct FlipCase {
        const char* name;
        float m11, m22;
    };
    for (const FlipCase& c : {FlipCase{"flipX", -1, 1}, FlipCase{"flipY", 1, -1}}) {
        SCOPED_TRACE(c.name);
        view->setAnimation(c.name);
        view->setCurve("easeOut");
        engine->animatePreset();
        const auto flip =
            std::dynamic_pointer_cast<const BasicAnimation>(view->layer()->animationForKey("3d"));
        ASSERT_TRUE(flip);
        EXPECT_EQ(flip->keyPath(), "transform");
        EXPECT_EQ(flip->timingFunction(), TimingFunction::easeOut());
        // A flip runs once, without the view's repeat count and without turning back.
        EXPECT_FLOAT_EQ(flip->repeatCount(), 0);
        EXPECT_FALSE(flip->autoreverses());
        EXPECT_FALSE(flip->isAdditive());
        ASSERT_TRUE(flip->fromValue() && flip->toValue());
        const graphics::Transform3D* from = flip->fromValue()->get<graphics::Transform3D>();
        const graphics::Transform3D* to = flip->toValue()->get<graphics::Transform3D>();
        ASSERT_TRUE(from && to);
        EXPECT_TRUE(from->isIdentity());
        // The layer is 200 points wide: m34 = -0.5 / 200.
        EXPECT_FLOAT_EQ(to->m34, -0.0025f);
        // The signs tell the axis of the half turn: "flipX" mirrors x and keeps y, "flipY" the
        // reverse, and z is mirrored in both. The small tolerance absorbs the rounding of sine and
        // cosine.
        EXPECT_NEAR(to->m11, c.m11, 1e-6);
        EXPECT_NEAR(to->m22, c.m22, 1e-6);
        EXPECT_NEAR(to->m33, -1, 1e-6);
    }
}

// The two flips differ here: "flipX" writes 0 and 1 over the caller's rotation and scale, while
// "flipY" leaves them for the spring to use.
TEST_F(PresetTest, FlipXResetsTheSpringsRotationAndScaleWhileFlipYKeepsThem) {
    view->setRotate(0.5f);
    view->setScaleX(2);
    view->setScaleY(3);
    view->setAnimation("flipX");
    engine->animatePreset();
    EXPECT_EQ(view->rotate(), 0);
    EXPECT_EQ(view->scaleX(), 1);
    EXPECT_EQ(view->scaleY(), 1);

    // A second view keeps the values reset by "flipX" out of this half, which needs the full
    // `animate` because the spring's effect is checked as well.
    auto other = MotionView::create({0, 0, 100, 100});
    other->setScaleX(2);
    other->setAnimation("flipY");
    other->animate();
    EXPECT_EQ(other->scaleX(), 2);
    // The spring starts the view twice as wide.
    EXPECT_FLOAT_EQ(other->layer()->presentation().transform.m11, 2);
}

// Dividing -0.5 by a width of 0 would give an infinite m34, so the perspective has to be left at 0
// in that case.
TEST_F(PresetTest, AFlipOfAViewWithoutWidthHasNoPerspective) {
    view->setFrame({0, 0, 0, 50});
    view->setAnimation("flipY");
    engine->animatePreset();
    const auto flip = std::dynamic_pointer_cast<const BasicAnimation>(view->layer()->animationForKey("3d"));
    ASSERT_TRUE(flip && flip->toValue());
    const graphics::Transform3D* to = flip->toValue()->get<graphics::Transform3D>();
    ASSERT_TRUE(to);
    EXPECT_EQ(to->m34, 0);
    // Sampled partway through the turn, because an infinite entry in the end matrix would spread
    // through the interpolation.
    EXPECT_TRUE(std::isfinite(view->layer()->presentationAt(now() + 0.3).transform.m22));
}

// A curve name with both of its translations: the timing function for layer animations and the
// option bits for view animations.
struct CurveCase {
    const char* name;
    TimingFunction function;
    unsigned options;
};

// The curve occupies bits 16 and 17 of the options. Ease-in-out is the value 0 there, so it is a
// real choice and not the absence of one.
constexpr unsigned kEaseIn = 0x10000, kEaseOut = 0x20000, kEaseInOut = 0, kLinear = 0x30000;

TimingFunction bezier(float x1, float y1, float x2, float y2) {
    return TimingFunction::withControlPoints(x1, y1, x2, y2);
}

// Four names have options of their own; the custom Béziers cannot be expressed in those bits and
// fall back to linear. The "spring" row holds for the view's default force of 1: 1.1 + 1 / 3 =
// 1.4333334.
const CurveCase kCurveCases[] = {
    {"easeIn", TimingFunction::easeIn(), kEaseIn},
    {"easeOut", TimingFunction::easeOut(), kEaseOut},
    {"easeInOut", TimingFunction::easeInEaseOut(), kEaseInOut},
    {"linear", TimingFunction::linear(), kLinear},
    {"spring", bezier(0.5f, 1.4333334f, 1, 1), kLinear},
    {"easeInSine", bezier(0.47f, 0, 0.745f, 0.715f), kLinear},
    {"easeOutSine", bezier(0.39f, 0.575f, 0.565f, 1), kLinear},
    {"easeInOutSine", bezier(0.445f, 0.05f, 0.55f, 0.95f), kLinear},
    {"easeInQuad", bezier(0.55f, 0.085f, 0.68f, 0.53f), kLinear},
    {"easeOutQuad", bezier(0.25f, 0.46f, 0.45f, 0.94f), kLinear},
    {"easeInOutQuad", bezier(0.455f, 0.03f, 0.515f, 0.955f), kLinear},
    {"easeInCubic", bezier(0.55f, 0.055f, 0.675f, 0.19f), kLinear},
    {"easeOutCubic", bezier(0.215f, 0.61f, 0.355f, 1), kLinear},
    {"easeInOutCubic", bezier(0.645f, 0.045f, 0.355f, 1), kLinear},
    {"easeInQuart", bezier(0.895f, 0.03f, 0.685f, 0.22f), kLinear},
    {"easeOutQuart", bezier(0.165f, 0.84f, 0.44f, 1), kLinear},
    {"easeInOutQuart", bezier(0.77f, 0, 0.175f, 1), kLinear},
    {"easeInQuint", bezier(0.755f, 0.05f, 0.855f, 0.06f), kLinear},
    {"easeOutQuint", bezier(0.23f, 1, 0.32f, 1), kLinear},
    {"easeInOutQuint", bezier(0.86f, 0, 0.07f, 1), kLinear},
    {"easeInExpo", bezier(0.95f, 0.05f, 0.795f, 0.035f), kLinear},
    {"easeOutExpo", bezier(0.19f, 1, 0.22f, 1), kLinear},
    {"easeInOutExpo", bezier(1, 0, 0, 1), kLinear},
    {"easeInCirc", bezier(0.6f, 0.04f, 0.98f, 0.335f), kLinear},
    {"easeOutCirc", bezier(0.075f, 0.82f, 0.165f, 1), kLinear},
    {"easeInOutCirc", bezier(0.785f, 0.135f, 0.15f, 0.86f), kLinear},
    {"easeInBack", bezier(0.6f, -0.28f, 0.735f, 0.045f), kLinear},
    {"easeOutBack", bezier(0.175f, 0.885f, 0.32f, 1.275f), kLinear},
    {"easeInOutBack", bezier(0.68f, -0.55f, 0.265f, 1.55f), kLinear},
    // Unknown names: the default function and the linear option.
    {"", TimingFunction::defaultFunction(), kLinear},
    {"EaseIn", TimingFunction::defaultFunction(), kLinear},
    {"easeinout", TimingFunction::defaultFunction(), kLinear},
    {"bounce", TimingFunction::defaultFunction(), kLinear},
};

// The timing function is asked of an engine because "spring" depends on its view's force, while
// the options depend on the name alone and come from a static function.
TEST_F(PresetTest, CurvesGiveTheirTimingFunctionAndOptions) {
    for (const CurveCase& c : kCurveCases) {
        SCOPED_TRACE(c.name);
        const TimingFunction function = engine->getTimingFunction(c.name);
        // Kind and control points are compared separately before the whole, so a failure shows
        // which of them differs.
        EXPECT_EQ(function.kind(), c.function.kind());
        EXPECT_EQ(function.controlPoints(), c.function.controlPoints());
        EXPECT_EQ(function, c.function);
        EXPECT_EQ(Motion::getAnimationOptions(c.name), c.options);
    }
}

// The second control point value follows the force: 1.1 + 2 / 3 = 1.7666667.
TEST_F(PresetTest, TheSpringCurveOvershootsMoreWithMoreForce) {
    view->setForce(2);
    EXPECT_EQ(engine->getTimingFunction("spring"), bezier(0.5f, 1.7666667f, 1, 1));
    // At 0.7 of the time this curve is already at about 1.16, past its end value of 1, to which it
    // then returns.
    EXPECT_GT(engine->getTimingFunction("spring").evaluateAt(0.7), 1);
}

} // namespace
} // namespace animation
