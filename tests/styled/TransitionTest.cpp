/*
 * Runs the zoom and the slide animator against a recording context, and once through a real
 * window. Two clocks are at work: what the layers show follows the manual clock moved by
 * advanceClock(), while the end of a transition is reported through the run loop after real time
 * has passed, which pumpUntil() waits for. The delegate calls set an animator's direction, so they
 * have to come before animateTransition().
 */
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/Window.h"
#include "styled/StyledTransitionClasses.h"
#include "styled/TransitionManager.h"
#include "styled/TransitionZoom.h"
#include "tests/animation/AnimationTestSupport.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace styled {
namespace {

using animation::testing::advanceClock;
using animation::testing::ManualClockTest;
using animation::testing::pumpUntil;
using graphics::AffineTransform;

/// A context that records how the animator ends the transition.
class RecordingContext : public ui::ViewControllerContextTransitioning {
public:
    // The container and `from` share one size, while `to` starts with a different frame, so a test
    // can tell whether the animator laid it out. Tests may null a view or swap the two before
    // handing the context over.
    ui::ViewPtr container = ui::View::create({0, 0, 320, 480});
    ui::ViewPtr from = ui::View::create({0, 0, 320, 480});
    ui::ViewPtr to = ui::View::create({10, 20, 100, 100});
    // A count instead of a flag, so that a second completion is noticed.
    int completions = 0;
    bool didComplete = false;

    ui::ViewPtr containerView() const override { return container; }
    // The animators get no controllers here and have to work from the views alone.
    ui::ViewControllerPtr viewControllerForKey(ui::TransitionContextKey) const override { return nullptr; }
    ui::ViewPtr viewForKey(ui::TransitionContextKey key) const override {
        return key == ui::TransitionContextKey::From ? from : to;
    }
    bool isAnimated() const override { return true; }
    // Records the call and removes no view, so both sides stay in the container and can be
    // inspected or used again for a dismissal.
    void completeTransition(bool complete) override {
        ++completions;
        didComplete = complete;
    }
};

// Reads the presentation layer, which holds the value on screen at the current animation time. The
// model layer would already hold the end value while the animation runs.
AffineTransform shownTransform(const ui::ViewPtr& view) {
    return view->layer()->presentation().transform.affineTransform();
}
float shownAlpha(const ui::ViewPtr& view) {
    return view->layer()->presentation().opacity;
}

class TransitionTest : public ManualClockTest {
protected:
    std::shared_ptr<RecordingContext> context = std::make_shared<RecordingContext>();

    // The base class prepares the manual clock first; the class registration is what lets the
    // registry create animators by name.
    void SetUp() override {
        ManualClockTest::SetUp();
        registerStyledTransitionClasses();
    }
    void animate(ModalTransitionAnimator& animator) { animator.animateTransition(context); }
};

TEST_F(TransitionTest, DurationsDefaultAndFollowTheSetting) {
    struct Case {
        const char* className;
        double expected;
    };
    for (const Case& c : {Case{"TransitionZoom", 0.4}, Case{"TransitionManager", 0.3}}) {
        SCOPED_TRACE(c.className);
        auto object = foundation::ClassRegistry::shared().create(c.className);
        auto animator = std::dynamic_pointer_cast<ModalTransitionAnimator>(object);
        ASSERT_TRUE(animator);
        EXPECT_TRUE(animator->isPresenting());
        EXPECT_DOUBLE_EQ(animator->transitionDuration(context), c.expected);
        // The registry returns null on success, so EXPECT_FALSE means that the duration was
        // accepted.
        EXPECT_FALSE(foundation::ClassRegistry::shared().setValueForKey(*object, "duration",
                                                                        foundation::Number::withDouble(1.5)));
        EXPECT_DOUBLE_EQ(animator->transitionDuration(context), 1.5);
    }
}

// The animator is its own transitioning delegate and remembers the direction of the last call, so
// asking for one animation and then the other flips the same object.
TEST_F(TransitionTest, DelegateCallsPickTheDirectionAndReturnTheSameObject) {
    auto zoom = std::make_shared<TransitionZoom>();
    EXPECT_EQ(zoom->animationControllerForDismissedController(nullptr).get(), zoom.get());
    EXPECT_FALSE(zoom->isPresenting());
    EXPECT_EQ(zoom->animationControllerForPresentedController(nullptr, nullptr, nullptr).get(), zoom.get());
    EXPECT_TRUE(zoom->isPresenting());

    // Dismissing puts the dismissed view on top.
    zoom->animationControllerForDismissedController(nullptr);
    animate(*zoom);
    ASSERT_EQ(context->container->subviews().size(), 2u);
    // The last subview is the one drawn on top.
    EXPECT_EQ(context->container->subviews().back(), context->from);
}

TEST_F(TransitionTest, ZoomPresentingStartsLargeAndInvisibleAndEndsInPlace) {
    auto zoom = std::make_shared<TransitionZoom>();
    animate(*zoom);

    ASSERT_EQ(context->container->subviews().size(), 2u);
    EXPECT_EQ(context->container->subviews().back(), context->to);
    // The start values must show before the clock moves: double size and alpha 0, so the view
    // appears to fall into place.
    EXPECT_EQ(shownTransform(context->to), AffineTransform::makeScale(2, 2));
    EXPECT_FLOAT_EQ(shownAlpha(context->to), 0);

    // Just past the default zoom duration of 0.4, so the end values are on screen.
    advanceClock(0.41);
    EXPECT_EQ(shownTransform(context->to), AffineTransform::identity());
    EXPECT_FLOAT_EQ(shownAlpha(context->to), 1);
    EXPECT_EQ(shownTransform(context->from), AffineTransform::makeScale(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(shownAlpha(context->from), 0);
}

TEST_F(TransitionTest, ManagerPresentsFromBelowAndDismissesDownwards) {
    auto manager = std::make_shared<TransitionManager>();
    animate(*manager);
    // The shift equals the container's height of 480, which puts the view right below the visible
    // area.
    EXPECT_EQ(shownTransform(context->to), AffineTransform::makeTranslation(0, 480));
    advanceClock(0.31);
    // The presented view began at (10, 20, 100, 100) and now fills the container at (0, 0, 320,
    // 480).
    EXPECT_EQ(context->to->frame(), context->container->bounds());
    EXPECT_EQ(shownTransform(context->to), AffineTransform::identity());
    EXPECT_EQ(shownTransform(context->from), AffineTransform::makeScale(0.8f, 0.8f));
    EXPECT_FLOAT_EQ(shownAlpha(context->from), 0.5f);

    // The dismissal swaps the sides: the presenter comes back, the presented view leaves.
    auto dismissal = std::make_shared<RecordingContext>();
    dismissal->container = context->container;
    dismissal->from = context->to;
    dismissal->to = context->from;
    // Without this call the manager would still be set to present.
    manager->animationControllerForDismissedController(nullptr);
    manager->animateTransition(dismissal);
    // The returning presenter starts from the 0.8 scale at which the presentation left it, so
    // nothing jumps when the dismissal begins.
    EXPECT_EQ(shownTransform(dismissal->to), AffineTransform::makeScale(0.8f, 0.8f));
    advanceClock(0.31);
    EXPECT_EQ(shownTransform(dismissal->to), AffineTransform::identity());
    EXPECT_FLOAT_EQ(shownAlpha(dismissal->to), 1);
    EXPECT_EQ(shownTransform(dismissal->from), AffineTransform::makeTranslation(0, 480));
}

// A transition that is never completed leaves the platform waiting, so the animators must report
// the end even when a view is null. Each kind of context runs with both animators.
TEST_F(TransitionTest, CompletesAsFinishedAfterTheDurationEvenWithoutAView) {
    struct Case {
        const char* name;
        std::function<void(RecordingContext&)> damage;
        // Finishes the animation on the manual clock before the real duration has passed;
        // completion must still wait for the real time.
        bool endAnimationFirst;
    };
    const Case cases[] = {
        {"complete context", [](RecordingContext&) {}, false},
        {"animation already ended", [](RecordingContext&) {}, true},
        {"no container", [](RecordingContext& c) { c.container = nullptr; }, false},
        {"no from view", [](RecordingContext& c) { c.from = nullptr; }, false},
        {"no to view", [](RecordingContext& c) { c.to = nullptr; }, false},
    };
    for (const Case& c : cases) {
        for (bool zoom : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (zoom ? " zoom" : " manager"));
            auto ctx = std::make_shared<RecordingContext>();
            c.damage(*ctx);
            std::shared_ptr<ModalTransitionAnimator> animator;
            if (zoom)
                animator = std::make_shared<TransitionZoom>();
            else
                animator = std::make_shared<TransitionManager>();
            animator->setDuration(0.05);
            const auto start = std::chrono::steady_clock::now();
            animator->animateTransition(ctx);
            // Completion must not happen inside the call, even when there is nothing to animate.
            EXPECT_EQ(ctx->completions, 0);
            if (c.endAnimationFirst)
                advanceClock(1);
            ASSERT_TRUE(pumpUntil([&] { return ctx->completions > 0; }));
            // Just a lower bound, since a busy machine may take longer.
            EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.05);
            EXPECT_TRUE(ctx->didComplete);
            // Gives a second, unwanted completion time to arrive before the count is checked.
            dispatch::RunLoop::main().runFor(0.02);
            EXPECT_EQ(ctx->completions, 1);
        }
    }
}

// Animators on the stack have no shared owner, so the pointer they return for themselves must not
// delete them. Taken literally, a NaN or infinite duration would never end, yet completion has to
// arrive and the view has to be in place.
TEST_F(TransitionTest, AnimatorsKeptByValueWithEndlessDurationsStillEnd) {
    for (double duration :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(duration);
        TransitionZoom zoom;
        TransitionManager manager;
        // `animator` is a plain pointer to a local, which outlives the wait because pumpUntil()
        // returns within the same scope.
        for (ModalTransitionAnimator* animator : {static_cast<ModalTransitionAnimator*>(&zoom),
                                                  static_cast<ModalTransitionAnimator*>(&manager)}) {
            EXPECT_EQ(animator->animationControllerForDismissedController(nullptr).get(), animator);
            EXPECT_EQ(animator->animationControllerForPresentedController(nullptr, nullptr, nullptr).get(),
                      animator);
            animator->setDuration(duration);
            auto ctx = std::make_shared<RecordingContext>();
            animator->animateTransition(ctx);
            ASSERT_TRUE(pumpUntil([&] { return ctx->completions > 0; }));
            EXPECT_TRUE(ctx->didComplete);
            EXPECT_EQ(shownTransform(ctx->to), AffineTransform::identity());
        }
    }
}

TEST_F(TransitionTest, PresentsAndDismissesAScreenThroughThePlatform) {
    auto window = ui::Window::create();
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto sheet = std::make_shared<ui::ViewController>();
    auto zoom = std::make_shared<TransitionZoom>();
    sheet->setTransitioningDelegate(zoom);

    bool presented = false;
    root->presentViewController(sheet, true, [&] { presented = true; });
    // The direction is set within the present call itself, before the run loop turns.
    EXPECT_TRUE(zoom->isPresenting());
    // Moves the animation past its 0.4 duration; the completion block then arrives through the run
    // loop.
    advanceClock(0.41);
    ASSERT_TRUE(pumpUntil([&] { return presented; }));
    EXPECT_FLOAT_EQ(sheet->view()->alpha(), 1);
    // The presenter has faded out completely, so the dismissal has to restore it.
    EXPECT_FLOAT_EQ(root->view()->alpha(), 0);

    bool dismissed = false;
    sheet->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_FALSE(zoom->isPresenting());
    advanceClock(0.41);
    ASSERT_TRUE(pumpUntil([&] { return dismissed; }));
    EXPECT_FLOAT_EQ(root->view()->alpha(), 1);
    // The presentation shrank the root view to half size; any remaining scale would leave the
    // screen too small.
    EXPECT_EQ(root->view()->transform(), AffineTransform::identity());
}

} // namespace
} // namespace styled
