/*
 * Runs the six animatable views through the settings, registry and playback behaviour they share.
 * Tables of makers, keys, presets and curves drive loops, so one test body covers the whole
 * family, and a trace label names the entry that failed. Views come either from C++ initialisers
 * or by class name from the shared registry, which the suite fills before its first test. Playback
 * tests start an animation, read the layer's model and presentation at chosen instants, then
 * advance a manual clock and pump the run loop so that completions arrive.
 */
#include "animation/AnimationClasses.h"
#include "animation/Motion.h"
#include "animation/MotionButton.h"
#include "animation/MotionImageView.h"
#include "animation/MotionLabel.h"
#include "animation/MotionTextField.h"
#include "animation/MotionTextView.h"
#include "animation/MotionView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Number.h"
#include "tests/animation/AnimationTestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace animation {
namespace {

using foundation::ClassRegistry;
using foundation::Number;
using foundation::Object;
using graphics::Rect;
using testing::advanceClock;
using testing::ManualClockTest;
using testing::pumpUntil;

// The frame does not start at zero, so position checks add their offsets to the layer's own
// position instead of expecting bare offsets.
const Rect kFrame{20, 30, 120, 60};

// The makers return pointers to different view types; std::function converts each to a ui::View
// pointer, so one loop can treat the family alike.
struct Maker {
    // A trace label everywhere, and in sixViews() also the class name handed to the registry, so
    // there it must match the registered name exactly.
    const char* name;
    std::function<std::shared_ptr<ui::View>()> make;
};

/// One way to make each animatable view: what the screens do in code.
const std::vector<Maker>& sixViews() {
    // Built on the first call and shared by reference afterwards. Only the recipes are shared:
    // each call of make gives a new view, so settings do not carry over from one test to the next.
    static const std::vector<Maker> makers{
        {"MotionView", [] { return MotionView::create(kFrame); }},
        {"MotionLabel", [] { return MotionLabel::create(kFrame); }},
        {"MotionButton", [] { return MotionButton::create(kFrame); }},
        {"MotionImageView", [] { return MotionImageView::create(kFrame); }},
        {"MotionTextField", [] { return MotionTextField::create(kFrame); }},
        {"MotionTextView", [] { return MotionTextView::create(kFrame, nullptr); }},
    };
    return makers;
}

/// Every initialiser of every member of the family.
std::vector<Maker> everyInitialiser() {
    // These names are labels such as "MotionView(frame)" and mean nothing to the registry; use
    // sixViews() where a class name is needed.
    return {
        {"MotionView()", [] { return std::make_shared<MotionView>(); }},
        {"MotionView(frame)", [] { return std::make_shared<MotionView>(kFrame); }},
        {"MotionLabel()", [] { return std::make_shared<MotionLabel>(); }},
        {"MotionLabel(frame)", [] { return std::make_shared<MotionLabel>(kFrame); }},
        {"MotionButton()", [] { return std::make_shared<MotionButton>(); }},
        {"MotionButton(frame)", [] { return std::make_shared<MotionButton>(kFrame); }},
        {"MotionTextField()", [] { return std::make_shared<MotionTextField>(); }},
        {"MotionTextField(frame)", [] { return std::make_shared<MotionTextField>(kFrame); }},
        {"MotionImageView()", [] { return std::make_shared<MotionImageView>(); }},
        {"MotionImageView(frame)", [] { return std::make_shared<MotionImageView>(kFrame); }},
        {"MotionImageView(image)", [] { return MotionImageView::createWithImage(nullptr); }},
        {"MotionImageView(image, highlighted)",
         [] { return MotionImageView::createWithImage(nullptr, nullptr); }},
        {"MotionTextView()", [] { return std::make_shared<MotionTextView>(); }},
        {"MotionTextView(frame, none)", [] { return MotionTextView::create(kFrame, nullptr); }},
        {"MotionTextView(frame, container)",
         [] { return MotionTextView::create(kFrame, std::make_shared<ui::TextContainer>()); }},
    };
}

// The reference form of dynamic_cast throws std::bad_cast for a view that is not Animatable, so
// there is no null to check. The result refers into the view and must not outlive it.
Animatable& animatable(ui::View& view) {
    return dynamic_cast<Animatable&>(view);
}

// Uses EXPECT throughout, so one wrong default does not hide the others. Both the initialisers and
// the registry are held to this same list.
void expectDefaults(const Animatable& view) {
    EXPECT_FALSE(view.autostart());
    EXPECT_FALSE(view.autohide());
    EXPECT_EQ(view.animation(), "");
    EXPECT_FLOAT_EQ(view.force(), 1);
    EXPECT_FLOAT_EQ(view.delay(), 0);
    EXPECT_FLOAT_EQ(view.duration(), 0.7f);
    EXPECT_FLOAT_EQ(view.damping(), 0.7f);
    EXPECT_FLOAT_EQ(view.velocity(), 0.7f);
    EXPECT_FLOAT_EQ(view.repeatCount(), 1);
    EXPECT_FLOAT_EQ(view.x(), 0);
    EXPECT_FLOAT_EQ(view.y(), 0);
    EXPECT_FLOAT_EQ(view.scaleX(), 1);
    EXPECT_FLOAT_EQ(view.scaleY(), 1);
    EXPECT_FLOAT_EQ(view.rotate(), 0);
    EXPECT_EQ(view.curve(), "");
    EXPECT_FLOAT_EQ(view.opacity(), 1);
    EXPECT_FALSE(view.animateFrom());
}

class MotionViewsTest : public ManualClockTest {
protected:
    // Registration has to come first because the tests look classes up by name; gtest calls this
    // once, before the first test of the suite.
    static void SetUpTestSuite() { registerAnimationClasses(); }
};

TEST_F(MotionViewsTest, EveryInitialiserStoresTheDefaults) {
    for (const Maker& maker : everyInitialiser()) {
        SCOPED_TRACE(maker.name);
        std::shared_ptr<ui::View> view = maker.make();
        expectDefaults(animatable(*view));
        // The view's own alpha is separate from the opacity setting checked in expectDefaults, so
        // it needs its own check.
        EXPECT_FLOAT_EQ(view->alpha(), 1);
    }
    for (const Maker& maker : sixViews()) {
        SCOPED_TRACE(std::string("registry ") + maker.name);
        // The registry returns a general object; the cast gives null both when creation failed and
        // when the object is not a view, and the assertion stops the test before either is
        // dereferenced.
        auto view = std::dynamic_pointer_cast<ui::View>(ClassRegistry::shared().create(maker.name));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->className(), maker.name);
        expectDefaults(animatable(*view));
    }
}

TEST_F(MotionViewsTest, TheFamilyExtendsThePlatformClasses) {
    const std::pair<const char*, const char*> pairs[] = {
        {"MotionView", "UIView"},           {"MotionLabel", "UILabel"},
        {"MotionButton", "UIButton"},       {"MotionImageView", "UIImageView"},
        {"MotionTextField", "UITextField"}, {"MotionTextView", "UITextView"},
    };
    for (const auto& [name, base] : pairs) {
        const foundation::ClassInfo* info = ClassRegistry::shared().classNamed(name);
        // Stops at a missing class, since the next line dereferences info.
        ASSERT_TRUE(info) << name;
        EXPECT_TRUE(info->isKindOf(base)) << name;
    }
    // An engine is only ever made with its view.
    foundation::ErrorPtr error;
    // A refusal has two parts: an empty result and an error written through the out parameter.
    EXPECT_FALSE(ClassRegistry::shared().create("Motion", &error));
    EXPECT_TRUE(error);
}

// The value goes in through the registry, while stored reads it back through the typed getter, so
// a fault in valueForKey cannot hide one in the setter.
struct KeyCase {
    const char* key;
    Object value;
    std::function<bool(const Animatable&)> stored;
};

// Each value differs from the default in expectDefaults, so a setter that did nothing would be
// noticed: force, for example, goes from 1 to 2.5. The fractions are exact in binary, so == still
// holds after a double is narrowed to float. The integer 2 for autostart shows that a number other
// than 1 counts as true.
const std::vector<KeyCase>& keyCases() {
    static const std::vector<KeyCase> cases{
        {"autostart", Number::withInt(2), [](const Animatable& v) { return v.autostart(); }},
        {"autohide", Number::withBool(true), [](const Animatable& v) { return v.autohide(); }},
        {"animation", Object(std::string("wobble")),
         [](const Animatable& v) { return v.animation() == "wobble"; }},
        {"force", Number::withDouble(2.5), [](const Animatable& v) { return v.force() == 2.5f; }},
        {"delay", Number::withDouble(0.25), [](const Animatable& v) { return v.delay() == 0.25f; }},
        {"duration", Number::withInt(3), [](const Animatable& v) { return v.duration() == 3; }},
        {"damping", Number::withDouble(0.5), [](const Animatable& v) { return v.damping() == 0.5f; }},
        {"velocity", Number::withDouble(1.5), [](const Animatable& v) { return v.velocity() == 1.5f; }},
        {"repeatCount", Number::withFloat(4.5f), [](const Animatable& v) { return v.repeatCount() == 4.5f; }},
        {"x", Number::withInt(-40), [](const Animatable& v) { return v.x() == -40; }},
        {"y", Number::withInt(70), [](const Animatable& v) { return v.y() == 70; }},
        {"scaleX", Number::withDouble(1.25), [](const Animatable& v) { return v.scaleX() == 1.25f; }},
        {"scaleY", Number::withDouble(0.75), [](const Animatable& v) { return v.scaleY() == 0.75f; }},
        {"rotate", Number::withDouble(0.5), [](const Animatable& v) { return v.rotate() == 0.5f; }},
        {"curve", Object(std::string("easeOutBack")),
         [](const Animatable& v) { return v.curve() == "easeOutBack"; }},
        {"opacity", Number::withDouble(0.25), [](const Animatable& v) { return v.opacity() == 0.25f; }},
        {"animateFrom", Number::withBool(true), [](const Animatable& v) { return v.animateFrom(); }},
    };
    return cases;
}

TEST_F(MotionViewsTest, StoryboardsSetEverySettingByKeyAndNothingElse) {
    const ClassRegistry& registry = ClassRegistry::shared();
    for (const Maker& maker : sixViews()) {
        auto object = registry.create(maker.name);
        auto& view = dynamic_cast<ui::View&>(*object);
        // Clears the pending layout first, so a later needsLayout() can only come from a setter.
        // It also gets the first layout over while autostart is still false; otherwise that layout
        // would start an animation.
        view.layoutIfNeeded();
        for (const KeyCase& c : keyCases()) {
            SCOPED_TRACE(std::string(maker.name) + "." + c.key);
            // The call returns an error pointer, so a false result means the value was accepted.
            EXPECT_FALSE(registry.setValueForKey(*object, c.key, c.value));
            EXPECT_TRUE(c.stored(animatable(view)));
            EXPECT_TRUE(object->respondsToSelector(c.key));
            // Derives the setter's selector from the key: "scaleX" becomes "setScaleX:", where
            // c.key + 1 skips the first letter, already added in upper case.
            const std::string setter = std::string("set") + char(std::toupper(c.key[0])) + (c.key + 1) + ":";
            EXPECT_TRUE(object->respondsToSelector(setter)) << setter;
            // Asserted because the lines after the loop dereference what valueForKey returns.
            ASSERT_TRUE(registry.valueForKey(*object, c.key));
            // Setting plays nothing and leaves the view as it was.
            EXPECT_FLOAT_EQ(view.alpha(), 1);
            // The settings pile up on one object, so by the later keys this also shows that x,
            // scale and rotate together leave the transform alone until something plays.
            EXPECT_TRUE(view.transform().isIdentity());
            EXPECT_FALSE(view.needsLayout());
            EXPECT_TRUE(view.layer()->animationKeys().empty());
        }
        // Read after all the keys were set, so these also show that a later key did not disturb an
        // earlier one. The 2 stored for autostart reads back as true.
        EXPECT_EQ(*registry.valueForKey(*object, "animation")->string(), "wobble");
        EXPECT_FLOAT_EQ(registry.valueForKey(*object, "force")->number()->floatValue(), 2.5f);
        EXPECT_TRUE(registry.valueForKey(*object, "autostart")->number()->boolValue());
        for (const char* selector :
             {"awakeFromNib", "layoutSubviews", "animate", "animateNext:", "animateTo", "animateToNext:"}) {
            EXPECT_TRUE(object->respondsToSelector(selector)) << maker.name << " " << selector;
        }
    }
}

TEST_F(MotionViewsTest, NullTextsBecomeEmptyAndWrongKindsAreRefused) {
    const ClassRegistry& registry = ClassRegistry::shared();
    auto object = registry.create("MotionLabel");
    auto& view = dynamic_cast<MotionLabel&>(*object);
    // Starts from non-empty texts, so the checks below can tell a null that clears the setting
    // from a null that is ignored.
    view.setAnimation("pop");
    view.setCurve("spring");
    EXPECT_FALSE(registry.setValueForKey(*object, "animation", Object()));
    EXPECT_FALSE(registry.setValueForKey(*object, "curve", Object()));
    EXPECT_EQ(view.animation(), "");
    EXPECT_EQ(view.curve(), "");

    // Text for a numeric key is refused as a whole: the error carries the code, and force keeps
    // its default of 1.
    foundation::ErrorPtr error = registry.setValueForKey(*object, "force", Object(std::string("strong")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), foundation::kWrongValueType);
    EXPECT_FLOAT_EQ(view.force(), 1);
    // A key the class does not have is an error too; only its presence is checked here, not its
    // code.
    EXPECT_TRUE(registry.setValueForKey(*object, "wiggle", Number::withInt(1)));
}

TEST_F(MotionViewsTest, AStoryboardViewHidesOnAwakeAndStartsAtItsFirstLayout) {
    const ClassRegistry& registry = ClassRegistry::shared();
    for (const Maker& maker : sixViews()) {
        SCOPED_TRACE(maker.name);
        auto object = registry.create(maker.name);
        // The settings must be in place before awakeFromNib, which reads autohide to make the view
        // transparent; autostart takes effect later, at the first layout.
        ASSERT_FALSE(registry.setValueForKey(*object, "autohide", Number::withBool(true)));
        ASSERT_FALSE(registry.setValueForKey(*object, "autostart", Number::withBool(true)));
        ASSERT_FALSE(registry.setValueForKey(*object, "animation", Object(std::string("fadeInUp"))));
        ASSERT_FALSE(registry.perform(*object, "awakeFromNib", nullptr));
        auto& view = dynamic_cast<ui::View&>(*object);
        EXPECT_FLOAT_EQ(view.alpha(), 0);
        view.layoutIfNeeded();
        // Springing in from 300 points below, transparent.
        EXPECT_FLOAT_EQ(view.alpha(), 1);
        // The model already holds the end state, hence the alpha of 1, while the presentation
        // still shows the first frame because the manual clock has not moved. m42 is the vertical
        // translation, and y grows downwards, so +300 lies below.
        EXPECT_FLOAT_EQ(view.layer()->presentation().transform.m42, 300);
        EXPECT_FLOAT_EQ(view.layer()->presentation().opacity, 0);
    }
}

TEST_F(MotionViewsTest, ASubclassCallingLayoutItselfStillReachesTheEngine) {
    // Inherits the constructors so that make_shared can pass the frame.
    struct Field : MotionTextField {
        using MotionTextField::MotionTextField;
        // Names the base version explicitly, as a subclass does when it adds its own layout;
        // autostart has to work through that call as well.
        void layoutSubviews() override { MotionTextField::layoutSubviews(); }
    };
    auto field = std::make_shared<Field>(kFrame);
    field->setAutostart(true);
    field->setAnimation("slideRight");
    field->layoutIfNeeded();
    // The preset writes its starting offset into the x setting, so the change from the default 0
    // to -300 shows that the engine ran.
    EXPECT_FLOAT_EQ(field->x(), -300);
}

TEST_F(MotionViewsTest, AnimateNextCallsItsCompletionOnceAfterTheAnimation) {
    for (const Maker& maker : sixViews()) {
        SCOPED_TRACE(maker.name);
        std::shared_ptr<ui::View> view = maker.make();
        int calls = 0;
        animatable(*view).setAnimation("pop");
        animatable(*view).animateToNext([&] { ++calls; });
        // The loop runs but the manual clock stands still, so a call counted here would have come
        // before the animation ended.
        dispatch::RunLoop::main().runFor(0.01);
        EXPECT_EQ(calls, 0);
        // One second is past the default duration of 0.7 with no delay.
        advanceClock(1);
        ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
        // Pumps once more, so that a duplicate completion would have the chance to raise the count
        // to 2.
        dispatch::RunLoop::main().runFor(0.01);
        EXPECT_EQ(calls, 1);
    }
}

// The order here only decides which curve a preset is paired with below; it need not follow the
// enum, since Motion::animationPreset maps each name.
const char* const kPresets[] = {
    "slideLeft", "slideRight", "slideDown", "slideUp",   "squeezeLeft", "squeezeRight", "squeezeDown",
    "squeezeUp", "fadeIn",     "fadeOut",   "fadeOutIn", "fadeInLeft",  "fadeInRight",  "fadeInDown",
    "fadeInUp",  "zoomIn",     "zoomOut",   "fall",      "shake",       "pop",          "flipX",
    "flipY",     "morph",      "squeeze",   "flash",     "wobble",      "swing"};

const char* const kCurves[] = {
    "easeIn",       "easeOut",        "easeInOut",   "linear",       "spring",         "easeInSine",
    "easeOutSine",  "easeInOutSine",  "easeInQuad",  "easeOutQuad",  "easeInOutQuad",  "easeInCubic",
    "easeOutCubic", "easeInOutCubic", "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint",
    "easeOutQuint", "easeInOutQuint", "easeInExpo",  "easeOutExpo",  "easeInOutExpo",  "easeInCirc",
    "easeOutCirc",  "easeInOutCirc",  "easeInBack",  "easeOutBack",  "easeInOutBack"};

// Compares exactly, without tolerance, because a finished animation must leave the layer on its
// model values and not merely near them. A change to a property other than these three does not
// count as movement.
bool sameProperties(const graphics::LayerProperties& a, const graphics::LayerProperties& b) {
    return a.opacity == b.opacity && a.transform == b.transform && a.position == b.position;
}

TEST_F(MotionViewsTest, EveryPresetPlaysOnEveryView) {
    std::size_t played = 0;
    for (const Maker& maker : sixViews()) {
        for (const char* preset : kPresets) {
            SCOPED_TRACE(std::string(maker.name) + " " + preset);
            std::shared_ptr<ui::View> view = maker.make();
            Animatable& settings = animatable(*view);
            settings.setAnimation(preset);
            // The counter runs on across views. With 27 presets and 29 curves, a preset meets a
            // different curve on each view: slideLeft takes index 0 on the first, 27 on the second
            // and 54 % 29 = 25 on the third.
            settings.setCurve(kCurves[played++ % std::size(kCurves)]);
            bool done = false;
            settings.animateNext([&] { done = true; });

            // Taken just after the start as the baseline: the moving layer must differ from these
            // values.
            const graphics::LayerProperties model = view->layer()->model();
            // animateFrom() is read after the start, so it reflects what the preset left in the
            // settings. The <= relies on the order in which AnimationPreset is declared; a preset
            // moved across FadeInUp would enter or leave this check.
            if (settings.animateFrom() &&
                Motion::animationPreset(preset) <= Motion::AnimationPreset::FadeInUp) {
                // The spring starts from the settings' state.
                const graphics::LayerProperties start = view->layer()->presentation();
                EXPECT_FLOAT_EQ(start.opacity, settings.opacity());
                // The scale also applies to the offset, hence the product: x = 100 with scaleX = 3
                // would give m41 = 300.
                EXPECT_FLOAT_EQ(start.transform.m41, settings.x() * settings.scaleX());
                EXPECT_FLOAT_EQ(start.transform.m42, settings.y() * settings.scaleY());
            }
            // Samples a future instant without moving the clock; 0.3 falls inside the default
            // duration of 0.7.
            const graphics::LayerProperties moving = view->layer()->presentationAt(now() + 0.3);
            EXPECT_FALSE(sameProperties(moving, model));
            // A NaN opacity compares unequal to everything and would pass as movement above, so
            // finiteness is checked on its own.
            EXPECT_TRUE(std::isfinite(moving.transform.m11) && std::isfinite(moving.opacity));

            // Sixty seconds is far beyond the default duration. Moving the clock is not enough by
            // itself, as the completion is delivered while the loop is pumped.
            advanceClock(60);
            ASSERT_TRUE(pumpUntil([&] { return done; }));
            EXPECT_TRUE(view->layer()->animationKeys().empty());
            EXPECT_TRUE(sameProperties(view->layer()->presentation(), view->layer()->model()));
            // A finished run leaves the animation name empty, so code that wants the same preset
            // again has to set its name again.
            EXPECT_EQ(settings.animation(), "");
        }
    }
}

/// The shake's horizontal offset at `fraction` of its cycle: 0, 30, -30, 30, 0 spaced evenly.
float shakeOffset(double fraction) {
    // Five values bound four equal segments. A fraction of 0.3 gives position 1.2, so index 1 and
    // within 0.2, and the offset is 30 + (-30 - 30) * 0.2 = 18.
    const float values[] = {0, 30, -30, 30, 0};
    // Curves may return values outside 0 to 1; clamping holds the offset at the end values there
    // and keeps the index in range.
    const double position = std::clamp(fraction, 0.0, 1.0) * 4;
    // At fraction 1 the position is 4. Capping the index at 3 keeps index + 1 inside the array,
    // and within becomes 1, which yields the last value.
    const int index = std::min(static_cast<int>(position), 3);
    const double within = position - index;
    return static_cast<float>(values[index] + (values[index + 1] - values[index]) * within);
}

TEST_F(MotionViewsTest, EveryCurveTimesTheLayerPresetsOnEveryView) {
    std::vector<const char*> curves(std::begin(kCurves), std::end(kCurves));
    // A name that is not in the table must still give the animation a timing function, so it goes
    // through the same checks.
    curves.push_back("unknown");
    for (const Maker& maker : sixViews()) {
        for (const char* curve : curves) {
            SCOPED_TRACE(std::string(maker.name) + " " + curve);
            std::shared_ptr<ui::View> view = maker.make();
            Animatable& settings = animatable(*view);
            settings.setAnimation("shake");
            settings.setCurve(curve);
            // With a duration of one second, the seconds since the start equal the fraction of the
            // cycle, so the same instant can serve as a time for the layer and as input for the
            // curve.
            settings.setDuration(1);
            settings.animate();
            auto shake = view->layer()->animationForKey("shake");
            ASSERT_TRUE(shake && shake->timingFunction());
            const graphics::TimingFunction timing = *shake->timingFunction();
            // A second engine made from the same settings must map the name to the same function
            // as the one that played.
            EXPECT_EQ(timing, Motion::create(settings)->getTimingFunction(curve));
            // Under the linear curve these instants fall in the first, second, second and fourth
            // segments of the shake.
            for (double instant : {0.1, 0.3, 0.45, 0.8}) {
                // The expected value is computed apart from the layer: the curve turns time into
                // progress, shakeOffset turns progress into an offset, and the resting position is
                // added.
                const float expected = view->layer()->position().x + shakeOffset(timing.evaluateAt(instant));
                EXPECT_NEAR(view->layer()->presentationAt(now() + instant).position.x, expected, 1e-3)
                    << instant;
            }
        }
    }
}

} // namespace
} // namespace animation
