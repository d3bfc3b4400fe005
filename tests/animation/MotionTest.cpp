/*
 * Checks how a view's animation runs from start to finish: the spring, its completion, the reset
 * of the settings, and the automatic start at the first layout. Each test puts settings on a view,
 * starts it, and compares two states: the view's own values, which jump to the end state at once,
 * and what the layer shows at a given time. Time moves when a test advances the manual clock, and
 * completions arrive when the main run loop is pumped afterwards. Several tests also switch the
 * state of the shared application, and those leave it Active at their end.
 */
#include "animation/Motion.h"

#include "animation/MotionView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/AffineTransform.h"
#include "tests/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace animation {
namespace {

using graphics::AffineTransform;
using graphics::Rect;
using testing::advanceClock;
using testing::centerOf;
using testing::ManualClockTest;
using testing::pumpUntil;

// The view's frame puts its resting centre at (125, 125), which the position checks and the hit
// test build on.
class MotionTest : public ManualClockTest {
protected:
    std::shared_ptr<MotionView> view = MotionView::create({100, 100, 50, 50});

    /// Lets the spring (and whatever else runs) end and its completion arrive.
    void finish(const bool& done) {
        advanceClock(10);
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    // Samples what the layer displays at an absolute clock time without moving the clock, so one
    // test can look at the start, middle and end of a spring.
    graphics::LayerProperties shownAt(double time) const { return view->layer()->presentationAt(time); }
};

TEST_F(MotionTest, AnimateSetsTheStartStateAtOnceAndSpringsToRest) {
    // "zoomIn" at force 1: from alpha 0 and twice the size to alpha 1 at the natural size.
    view->setAnimation("zoomIn");
    bool done = false;
    view->animateNext([&] { done = true; });

    // The view itself already has its final values; the start state exists just in the running
    // animation and is therefore read through `shownAt`.
    EXPECT_TRUE(view->transform().isIdentity());
    EXPECT_FLOAT_EQ(view->alpha(), 1);
    const double start = now();
    EXPECT_FLOAT_EQ(shownAt(start).transform.m11, 2);
    EXPECT_FLOAT_EQ(shownAt(start).transform.m22, 2);
    EXPECT_FLOAT_EQ(shownAt(start).opacity, 0);

    const graphics::LayerProperties middle = shownAt(start + 0.1);
    EXPECT_GT(middle.transform.m11, 1);
    EXPECT_LT(middle.transform.m11, 2);
    EXPECT_GT(middle.opacity, 0);

    // The default duration is 0.7, so the spring must have settled by then, within a small
    // tolerance.
    EXPECT_NEAR(shownAt(start + 0.7).transform.m11, 1, 1e-3);
    EXPECT_NEAR(shownAt(start + 0.7).opacity, 1, 1e-3);
    finish(done);
    EXPECT_TRUE(view->layer()->presentation().transform.isIdentity());
    EXPECT_FLOAT_EQ(view->layer()->presentation().opacity, 1);
}

// The reverse of `animate`: the settings are the destination, so the view takes scale 2 and alpha
// 0 at once while the layer still shows the old state.
TEST_F(MotionTest, AnimateToSpringsFromWhereTheViewIsToTheSettings) {
    view->setAnimation("zoomIn");
    view->animateTo();
    EXPECT_FALSE(view->animateFrom());
    EXPECT_EQ(view->transform(), AffineTransform::makeScale(2, 2));
    EXPECT_FLOAT_EQ(view->alpha(), 0);
    // The preset step left alpha 0.99 just before the spring began.
    EXPECT_FLOAT_EQ(shownAt(now()).opacity, 0.99f);
    EXPECT_FLOAT_EQ(shownAt(now()).transform.m11, 1);
    EXPECT_NEAR(shownAt(now() + 0.7).transform.m11, 2, 1e-3);
}

// These presets clear the animate-from flag during the preset step, so the spring that follows
// treats their settings as the end state.
TEST_F(MotionTest, FadeOutAndFallTurnAnimateIntoAnimateTo) {
    bool done = false;
    view->setAnimation("fadeOut");
    view->animateNext([&] { done = true; });
    EXPECT_FLOAT_EQ(view->alpha(), 0);
    finish(done);
    // The reset changes settings, not the view.
    EXPECT_FLOAT_EQ(view->alpha(), 0);
    EXPECT_FALSE(view->animateFrom());

    // Cleared for the second run; otherwise `finish` would return before the new completion had
    // arrived.
    done = false;
    auto falling = MotionView::create({0, 0, 100, 100});
    falling->setAnimation("fall");
    falling->animateNext([&] { done = true; });
    // Rotating first and moving second makes the view drop 600 straight down; in the other order
    // the drop itself would be turned.
    const AffineTransform turned =
        AffineTransform::makeRotation(0.2617994f).concatenating(AffineTransform::makeTranslation(0, 600));
    EXPECT_EQ(falling->transform(), turned);
    EXPECT_FLOAT_EQ(falling->alpha(), 1);
    finish(done);
    EXPECT_EQ(falling->transform(), turned);
}

// The scale is applied after the translation, so an offset of 100 at scale 2 shows the centre 200
// to the right, at 325 instead of 125. Scaling about the centre widens the view from 50 to 100
// without shifting it further.
TEST_F(MotionTest, TheTranslationIsScaledToo) {
    view->setX(100);
    view->setScaleX(2);
    view->animate();
    const Rect start = shownAt(now()).frame();
    EXPECT_FLOAT_EQ(centerOf(start).x, centerOf(view->frame()).x + 200);
    EXPECT_FLOAT_EQ(centerOf(start).y, centerOf(view->frame()).y);
    EXPECT_FLOAT_EQ(start.size.width, 100);
    EXPECT_FLOAT_EQ(start.size.height, 50);
}

TEST_F(MotionTest, TheSettingsTransformRotatesThenMovesThenScales) {
    view->setRotate(0.5f);
    view->setX(10);
    view->setY(-20);
    view->setScaleX(2);
    view->setScaleY(3);
    view->animateTo();
    // Worked through for the origin: the rotation leaves it in place, the move takes it to (10,
    // -20) and the scale to (20, -60).
    const AffineTransform expected = AffineTransform::makeRotation(0.5f).concatenating(
        AffineTransform::makeTranslation(10, -20).concatenating(AffineTransform::makeScale(2, 3)));
    EXPECT_EQ(view->transform(), expected);
}

TEST_F(MotionTest, ADelayedStartHoldsTheStartState) {
    // No preset: 300 points to the right for a second, then back into place.
    view->setX(300);
    view->setDelay(1);
    view->animate();
    const float rest = centerOf(view->frame()).x;
    EXPECT_FLOAT_EQ(centerOf(shownAt(now()).frame()).x, rest + 300);
    // The view's own position is already the resting one, so without the hold the layer would show
    // it there during the delay.
    EXPECT_FLOAT_EQ(centerOf(shownAt(now() + 0.99).frame()).x, rest + 300);
    EXPECT_LT(centerOf(shownAt(now() + 1.3).frame()).x, rest + 300);
    // Delay 1 plus the default duration 0.7.
    EXPECT_NEAR(centerOf(shownAt(now() + 1.7).frame()).x, rest, 0.5);
}

// Changes nearly every setting from its default, so the checks at the end can tell what the reset
// restores from what it keeps.
TEST_F(MotionTest, TheCompletionRunsBeforeTheResetAndSeesTheAnimationsSettings) {
    view->setAnimation("slideLeft");
    view->setForce(2);
    view->setCurve("easeIn");
    view->setDelay(0.1f);
    view->setDuration(0.3f);
    view->setDamping(0.5f);
    view->setVelocity(0.2f);
    view->setRepeatCount(4);
    view->setAutohide(true);
    view->setAutostart(true);

    std::string seenAnimation;
    float seenX = 0;
    bool done = false;
    view->animateNext([&] {
        seenAnimation = view->animation();
        seenX = view->x();
        done = true;
    });
    // Delay 0.1 plus duration 0.3 end at 0.4, so at 0.39 the run loop must have no completion to
    // deliver.
    advanceClock(0.39);
    dispatch::RunLoop::main().runFor(0.01);
    EXPECT_FALSE(done);
    finish(done);

    EXPECT_EQ(seenAnimation, "slideLeft");
    // 300 * force 2, still in place because the reset comes after the completion.
    EXPECT_FLOAT_EQ(seenX, 600);
    EXPECT_EQ(view->x(), 0);
    EXPECT_EQ(view->y(), 0);
    EXPECT_EQ(view->animation(), "");
    EXPECT_EQ(view->opacity(), 1);
    EXPECT_EQ(view->scaleX(), 1);
    EXPECT_EQ(view->scaleY(), 1);
    EXPECT_EQ(view->rotate(), 0);
    EXPECT_FLOAT_EQ(view->damping(), 0.7f);
    EXPECT_FLOAT_EQ(view->velocity(), 0.7f);
    EXPECT_EQ(view->repeatCount(), 1);
    EXPECT_EQ(view->delay(), 0);
    EXPECT_FLOAT_EQ(view->duration(), 0.7f);
    // Kept as the caller or the operation left them.
    EXPECT_EQ(view->force(), 2);
    EXPECT_EQ(view->curve(), "easeIn");
    EXPECT_TRUE(view->autohide());
    EXPECT_TRUE(view->autostart());
    EXPECT_TRUE(view->animateFrom());
}

TEST_F(MotionTest, AnInterruptedSpringStillCompletesAndResets) {
    view->setAnimation("slideUp");
    int completions = 0;
    view->animateNext([&] { ++completions; });
    // A new spring of the same properties replaces the running one.
    view->setAnimation("slideDown");
    view->animateNext([&] { ++completions; });
    // The clock has not moved yet: being replaced is enough to end the first spring and deliver
    // its completion. The second needs its full time.
    ASSERT_TRUE(pumpUntil([&] { return completions == 1; }));
    advanceClock(10);
    ASSERT_TRUE(pumpUntil([&] { return completions == 2; }));
    EXPECT_EQ(view->y(), 0);
    EXPECT_EQ(view->animation(), "");
}

// A name without a preset still runs the spring and must still complete and clear the name, even
// though there is no movement.
TEST_F(MotionTest, UnknownPresetsStillSpring) {
    for (const char* name : {"", "ZoomIn"}) {
        SCOPED_TRACE(name);
        auto subject = MotionView::create({0, 0, 10, 10});
        subject->setAnimation(name);
        // A value other than 1 shows that the spring writes the opacity setting over the view's
        // alpha.
        subject->setAlpha(0.3f);
        bool done = false;
        subject->animateNext([&] { done = true; });
        // Default settings: alpha 1 at once, from the identity to the identity.
        EXPECT_FLOAT_EQ(subject->alpha(), 1);
        EXPECT_TRUE(subject->transform().isIdentity());
        finish(done);
        EXPECT_EQ(subject->animation(), "");
    }
}

// Contrasts the two resets: `reset` restores x, y and opacity, `resetAll` also the scale, the name
// and more. Neither touches the view's actual transform or alpha, which are set to odd values here
// to prove it.
TEST_F(MotionTest, ResetTouchesOnlyOffsetsAndOpacity) {
    auto engine = Motion::create(*view);
    view->setX(5);
    view->setY(6);
    view->setOpacity(0.5f);
    view->setScaleX(2);
    view->setAnimation("pop");
    view->setDuration(2);
    engine->reset();
    EXPECT_EQ(view->x(), 0);
    EXPECT_EQ(view->y(), 0);
    EXPECT_EQ(view->opacity(), 1);
    EXPECT_EQ(view->scaleX(), 2);
    EXPECT_EQ(view->animation(), "pop");
    EXPECT_EQ(view->duration(), 2);
    view->setTransform(AffineTransform::makeScale(3, 3));
    view->setAlpha(0.25f);
    engine->resetAll();
    EXPECT_EQ(view->scaleX(), 1);
    EXPECT_EQ(view->animation(), "");
    EXPECT_EQ(view->transform(), AffineTransform::makeScale(3, 3));
    EXPECT_FLOAT_EQ(view->alpha(), 0.25f);
    // This is the shared pointer's own `reset`, which lets go of the engine, not the `reset` of
    // the engine called above.
    engine.reset();
}

TEST_F(MotionTest, TheSpringLetsTouchesThrough) {
    auto root = MotionView::create({0, 0, 400, 400});
    root->addSubview(view);
    view->setAnimation("slideLeft");
    view->animate();
    // The hit is tested at the resting centre, while the layer is shown 300 points to the right;
    // the running spring must not keep the view from being found.
    EXPECT_EQ(root->hitTest({125, 125}), view);
}

// "fadeIn" leaves the opacity setting at 0 and the alpha at 1, which shows that the layout alone
// ran the whole animation.
TEST_F(MotionTest, AutostartPlaysAtTheFirstLayoutWhileActive) {
    view->setAutostart(true);
    view->setAnimation("fadeIn");
    view->setAlpha(0.5f);
    view->layoutIfNeeded();
    EXPECT_EQ(view->opacity(), 0);
    EXPECT_FLOAT_EQ(shownAt(now()).opacity, 0);
    EXPECT_FLOAT_EQ(view->alpha(), 1);

    bool ended = false;
    // The automatic start offers no completion to wait for, so a second run supplies one. After
    // it, another layout must not start anything: "slideLeft" would have set x to 300.
    view->animateNext([&] { ended = true; });
    finish(ended);
    view->setAnimation("slideLeft");
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->x(), 0);
}

// The first layout happens while the application is inactive, so the start is postponed until
// activation and then used up.
TEST_F(MotionTest, AutostartWaitsForTheApplicationToBecomeActiveOnce) {
    auto& application = *ui::Application::sharedApplication();
    application.setApplicationState(ui::ApplicationState::Inactive);
    view->setAutostart(true);
    view->setAnimation("slideLeft");
    view->layoutIfNeeded();
    EXPECT_EQ(view->x(), 0);
    EXPECT_TRUE(view->layer()->animationKeys().empty());

    application.setApplicationState(ui::ApplicationState::Active);
    EXPECT_EQ(view->x(), 300);
    EXPECT_FLOAT_EQ(shownAt(now()).opacity, 1);
    EXPECT_FALSE(view->layer()->animationKeys().empty());

    advanceClock(10);
    // The cleared name signals that the reset has run, as this start has no completion of its own.
    ASSERT_TRUE(pumpUntil([&] { return view->animation().empty(); }));
    view->setAnimation("slideLeft");
    // A second activation with a fresh preset name must leave x at 0, since the start happens once
    // per engine.
    application.setApplicationState(ui::ApplicationState::Background);
    application.setApplicationState(ui::ApplicationState::Active);
    EXPECT_EQ(view->x(), 0);
}

TEST_F(MotionTest, AutostartInTheBackgroundAlsoWaits) {
    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Background);
    view->setAutostart(true);
    view->setAnimation("slideUp");
    view->layoutIfNeeded();
    EXPECT_EQ(view->y(), 0);
    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Active);
    EXPECT_EQ(view->y(), 300);
}

// The first layout spends the one chance to start even when autostart is off, so neither a later
// layout nor an activation may use it.
TEST_F(MotionTest, WithoutAutostartTheFirstLayoutOnlyUsesUpTheStart) {
    view->setAnimation("slideLeft");
    view->layoutIfNeeded();
    EXPECT_EQ(view->x(), 0);
    // Same engine: a later layout cannot start, whatever the settings say now.
    view->setAutostart(true);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->x(), 0);
    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Inactive);
    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Active);
    EXPECT_EQ(view->x(), 0);
}

// Hiding is tied to `awakeFromNib`, and layout does not undo it; `animate` does, by writing the
// opacity setting. A view created in code does not get that call and stays visible.
TEST_F(MotionTest, AutohideHidesAStoryboardViewUntilItAnimates) {
    view->setAutohide(true);
    view->awakeFromNib();
    EXPECT_FLOAT_EQ(view->alpha(), 0);
    view->layoutIfNeeded();
    EXPECT_FLOAT_EQ(view->alpha(), 0);
    view->animate();
    EXPECT_FLOAT_EQ(view->alpha(), 1);

    auto inCode = MotionView::create({0, 0, 10, 10});
    inCode->setAutohide(true);
    inCode->layoutIfNeeded();
    EXPECT_FLOAT_EQ(inCode->alpha(), 1);
}

TEST_F(MotionTest, AnEngineGoneWithItsViewDoesNothingButTheCompletionStillRuns) {
    int completions = 0;
    view->setAnimation("zoomIn");
    view->animateNext([&] { ++completions; });
    std::weak_ptr<MotionView> weak = view;
    view.reset();
    // Proves that neither the running spring nor the completion keeps the view alive; the callback
    // captures the counter alone.
    ASSERT_TRUE(weak.expired());

    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Inactive);
    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Active);
    advanceClock(10);
    ASSERT_TRUE(pumpUntil([&] { return completions == 1; }));
    // Pumps a little longer so that a second delivery of the completion would be counted.
    dispatch::RunLoop::main().runFor(0.01);
    EXPECT_EQ(completions, 1);
}

TEST_F(MotionTest, AnEngineGoneStopsObservingTheApplication) {
    auto subject = MotionView::create({0, 0, 10, 10});
    subject->setAutostart(true);
    subject->setAnimation("slideLeft");
    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Inactive);
    // This layout leaves the start pending, so the engine is waiting for activation when its view
    // is destroyed.
    subject->layoutIfNeeded();
    subject.reset();
    // Would touch the destroyed view if the engine were still observing.
    ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Active);
    SUCCEED();
}

} // namespace
} // namespace animation
