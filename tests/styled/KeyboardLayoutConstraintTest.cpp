/*
 * Posts keyboard notifications by hand and follows their effect on a constraint between a bar and
 * the bottom of its container: first the constant, then the bar's frame, then what is on screen
 * while an animation runs. The fixture wires the constraint as a nib would, and awakeFromNib is
 * the call after which it reacts to the keyboard. Time comes from a manual clock, so animations
 * advance only when a test says so.
 */
#include "styled/KeyboardLayoutConstraint.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/ViewAnimation.h"
#include "tests/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace styled {
namespace {

using animation::testing::advanceClock;
using animation::testing::ManualClockTest;
using foundation::Dictionary;
using foundation::Number;

// Builds the user info of a keyboard notification, leaving out the parts a case wants missing. The
// end frame sits at the bottom of the 667 high container: height 216 gives y 451. Passing no
// height drops the frame altogether, which is not the same as a height of 0.
Dictionary keyboardInfo(std::optional<float> height, bool duration = true, bool curve = true) {
    Dictionary info;
    if (height)
        info.set(ui::kKeyboardFrameEndUserInfoKey, ui::objectFromRect({0, 667 - *height, 375, *height}));
    if (duration)
        info.set(ui::kKeyboardAnimationDurationUserInfoKey, Number::withDouble(0.25));
    if (curve)
        info.set(ui::kKeyboardAnimationCurveUserInfoKey, Number::withInteger(3));
    return info;
}

class KeyboardLayoutConstraintTest : public ManualClockTest {
protected:
    ui::ViewPtr container = ui::View::create({0, 0, 375, 667});
    ui::ViewPtr bar = ui::View::create({0, 600, 375, 44});
    std::shared_ptr<KeyboardLayoutConstraint> constraint = std::make_shared<KeyboardLayoutConstraint>();

    // The constant of 20 is in place before awakeFromNib. It is the resting distance: keyboard
    // heights are added to it and hiding returns to it.
    void SetUp() override {
        ManualClockTest::SetUp();
        container->addSubview(bar);
        constraint->setFirstItem(bar);
        constraint->setConstant(20);
        constraint->awakeFromNib();
    }
    static void post(const char* name, Dictionary info) {
        foundation::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
    }
};

TEST_F(KeyboardLayoutConstraintTest, ConstantFollowsTheKeyboardAndTheNextLayoutPlacesTheBar) {
    struct Step {
        const char* name;
        const char* notification;
        Dictionary info;
        float constant;
    };
    // The steps share one constraint, so their order matters. 20 + 216 gives 236; the next height
    // replaces the first, giving 20 + 250 = 270 rather than 486; a show without a frame then still
    // uses 250.
    const Step steps[] = {
        {"show without user info changes nothing", ui::kKeyboardWillShowNotification, {}, 20},
        {"show 216", ui::kKeyboardWillShowNotification, keyboardInfo(216), 236},
        {"resize to 250 replaces the height", ui::kKeyboardWillShowNotification, keyboardInfo(250), 270},
        {"show without end frame keeps the height", ui::kKeyboardWillShowNotification,
         keyboardInfo(std::nullopt), 270},
        {"hide", ui::kKeyboardWillHideNotification, keyboardInfo(216), 20},
        {"show again", ui::kKeyboardWillShowNotification, keyboardInfo(100), 120},
        {"hide without user info", ui::kKeyboardWillHideNotification, {}, 20},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        post(step.notification, step.info);
        EXPECT_FLOAT_EQ(constraint->constant(), step.constant);
        // The bar's frame is compared only after a layout pass. With constant 236 its top comes to
        // 667 - 236 - 44 = 387.
        container->layoutIfNeeded();
        EXPECT_FLOAT_EQ(bar->frame().origin.y, 667 - step.constant - 44);
    }
}

TEST_F(KeyboardLayoutConstraintTest, TheBarMovesWithTheKeyboardsDurationAndCurve) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    window->addSubview(container);
    // Settles the first layout, so that the starting position below is the resting one and not the
    // frame the bar was created with.
    window->layoutIfNeeded();
    const float before = bar->layer()->presentation().position.y;
    // A layer's position is its centre, hence the 22, half the bar's height: 667 - 20 - 22 = 625.
    // With the keyboard up it is 409.
    ASSERT_FLOAT_EQ(before, 667 - 20 - 22);
    const float after = 667 - 236 - 22;
    struct Case {
        const char* name;
        std::int64_t curve;
        float fractionHalfway; // of the way the bar has gone after half the duration
    };
    // Curve numbers: 0 ease in and out, 1 ease in, 2 ease out, 3 linear.
    const Case cases[] = {{"linear", 3, 0.5f}, {"ease in", 1, 0.3f}, {"ease out", 2, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary show = keyboardInfo(216);
        show.set(ui::kKeyboardAnimationCurveUserInfoKey, Number::withInteger(c.curve));
        post(ui::kKeyboardWillShowNotification, show);
        EXPECT_FLOAT_EQ(bar->frame().origin.y, after - 22) << "the model moves at once";
        EXPECT_FLOAT_EQ(bar->layer()->presentation().position.y, before) << "what shows has not moved yet";
        // Half of the 0.25 seconds in the user info. Linear motion has then covered 108 of the 216
        // points, a fraction of 0.5.
        advanceClock(0.125);
        const float halfway = bar->layer()->presentation().position.y;
        EXPECT_NEAR((before - halfway) / (before - after), c.fractionHalfway, 0.1f);
        // Brings the total to 0.255 seconds, just past the end of the animation.
        advanceClock(0.13);
        EXPECT_FLOAT_EQ(bar->layer()->presentation().position.y, after);

        // Hiding also resets the scene: every case expects the bar to start from its resting
        // position.
        post(ui::kKeyboardWillHideNotification, keyboardInfo(216));
        advanceClock(0.125);
        EXPECT_GT(bar->layer()->presentation().position.y, after) << "hiding animates back as well";
        EXPECT_LT(bar->layer()->presentation().position.y, before);
        advanceClock(0.13);
        EXPECT_FLOAT_EQ(bar->layer()->presentation().position.y, before);
    }
}

/// Records whether its layout ran inside a view animation.
class LayoutProbe : public ui::View {
public:
    // Empty means that no layout ran at all, which the test tells apart from a layout outside an
    // animation (false).
    std::optional<bool> laidOutAnimated;
    void layoutSubviews() override { laidOutAnimated = ui::ViewAnimation::isRecording(); }
};

TEST_F(KeyboardLayoutConstraintTest, KeyWindowLayoutAnimatesOnlyWithDurationAndCurve) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto probe = std::make_shared<LayoutProbe>();
    window->addSubview(probe);
    struct Case {
        const char* name;
        const char* notification;
        Dictionary info;
        bool animates;
    };
    const Case cases[] = {
        {"show with duration and curve", ui::kKeyboardWillShowNotification, keyboardInfo(216), true},
        {"show without duration", ui::kKeyboardWillShowNotification, keyboardInfo(216, false, true), false},
        {"show without curve", ui::kKeyboardWillShowNotification, keyboardInfo(216, true, false), false},
        {"hide with duration and curve", ui::kKeyboardWillHideNotification, keyboardInfo(216), true},
        {"hide without user info", ui::kKeyboardWillHideNotification, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works off any pending layout before the probe is cleared and marked again, so whatever
        // it records next comes from the notification alone. Without setNeedsLayout the probe
        // would have nothing to lay out.
        window->layoutIfNeeded();
        probe->laidOutAnimated.reset();
        probe->setNeedsLayout();
        post(c.notification, c.info);
        // When the duration or the curve is missing the probe stays empty, not false: the
        // notification then forces no layout at all.
        EXPECT_EQ(probe->laidOutAnimated, c.animates ? std::optional<bool>(true) : std::nullopt);
    }
}

TEST_F(KeyboardLayoutConstraintTest, AConstraintNotAwokenIgnoresTheKeyboard) {
    // The only step left out, compared with the fixture's constraint, is awakeFromNib.
    auto loose = std::make_shared<KeyboardLayoutConstraint>();
    loose->setConstant(5);
    post(ui::kKeyboardWillShowNotification, keyboardInfo(216));
    EXPECT_FLOAT_EQ(loose->constant(), 5);
}

} // namespace
} // namespace styled
