/*
 * Drives the loading overlay through its whole life: built from the nib, added by showLoading,
 * faded out by hideLoading and removed once the animation's completion has run. The overlay is
 * recognised by its tag alone, and these tests look it up the same way. A manual clock moves the
 * animations, but the removal also needs the main queue to be pumped, which finishHide does.
 */
#include "styled/LoadingView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Animation.h"
#include "styled/StyledTransitionClasses.h"
#include "styled/UIHelpers.h"
#include "tests/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace styled {
namespace {

using animation::testing::advanceClock;
using animation::testing::ManualClockTest;
using animation::testing::pumpUntil;

constexpr std::int64_t kTag = LoadingViewConstants::overlayTag;

class LoadingViewTest : public ManualClockTest {
protected:
    ui::ViewPtr host = ui::View::create({0, 0, 200, 300});

    void SetUp() override {
        ManualClockTest::SetUp();
        registerStyledTransitionClasses();
    }
    // Looks at direct subviews only, so a tagged view deeper down does not count; each comparison
    // adds 0 or 1.
    std::size_t overlays() const {
        std::size_t count = 0;
        for (const auto& view : host->subviews())
            count += view->tag() == kTag;
        return count;
    }
    /// Lets the hide animation end and its completion run on the main queue.
    void finishHide() {
        // Goes beyond the hide animation's end. That alone removes nothing yet, so the pump below
        // waits until the tag can no longer be found.
        advanceClock(0.7);
        ASSERT_TRUE(pumpUntil([&] { return host->viewWithTag(kTag) == nullptr; }));
    }
};

TEST_F(LoadingViewTest, NibGivesALoadingViewWithAnEndlessSpin) {
    auto view = std::dynamic_pointer_cast<LoadingView>(LoadingView::vantorLoadingView());
    ASSERT_TRUE(view);
    auto indicator = view->indicatorView();
    ASSERT_TRUE(indicator);
    auto spin =
        std::dynamic_pointer_cast<const graphics::BasicAnimation>(indicator->layer()->animationForKey(""));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
    EXPECT_DOUBLE_EQ(spin->duration(), 0.9);
    EXPECT_EQ(spin->repeatCount(), std::numeric_limits<float>::max());
    EXPECT_TRUE(spin->repeatsForever());
    EXPECT_FLOAT_EQ(*spin->toValue()->get<float>(), radiansFromDegrees(360));

    // Still turning long after many turns.
    advanceClock(3600);
    // An hour is 4000 turns of 0.9 seconds; an animation with a smaller repeat count would have
    // ended and been dropped.
    EXPECT_TRUE(indicator->layer()->animationForKey(""));
}

TEST_F(LoadingViewTest, ShowAddsOneOverlayCoveringTheHost) {
    showLoading(*host);
    showLoading(*host);
    ASSERT_EQ(overlays(), 1u);
    ui::ViewPtr overlay = host->viewWithTag(kTag);
    EXPECT_EQ(overlay->frame(), host->bounds());
    EXPECT_EQ(host->subviews().back(), overlay);
    // The clock has not moved yet, so the fade in has to start from fully transparent.
    EXPECT_FLOAT_EQ(overlay->layer()->presentation().opacity, 0);
    advanceClock(0.7);
    EXPECT_FLOAT_EQ(overlay->alpha(), 1);
}

TEST_F(LoadingViewTest, TheRuntimeShowsAndHidesItOnAnyView) {
    auto& registry = foundation::ClassRegistry::shared();
    // The result is false when the call succeeded; the overlay count proves that it had an effect.
    EXPECT_FALSE(registry.perform(*host, "showLoading", nullptr));
    EXPECT_EQ(overlays(), 1u);
    advanceClock(0.7);
    EXPECT_FALSE(registry.perform(*host, "hideLoading", nullptr));
    finishHide();
    EXPECT_EQ(overlays(), 0u);
}

TEST_F(LoadingViewTest, HideFadesZoomsAndRemovesAndBlocksShowMeanwhile) {
    hideLoading(*host); // nothing to hide
    EXPECT_TRUE(host->subviews().empty());

    showLoading(*host);
    ui::ViewPtr overlay = host->viewWithTag(kTag);
    hideLoading(*host);
    // The model takes its final values at once, while the overlay stays in the host until the
    // animation ends.
    EXPECT_FLOAT_EQ(overlay->alpha(), 0);
    EXPECT_EQ(overlay->transform(), graphics::AffineTransform::makeScale(3, 3));

    showLoading(*host); // during the hide
    EXPECT_EQ(overlays(), 1u);
    finishHide();
    // The show issued during the hide is dropped, not postponed: no overlay appears afterwards.
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(LoadingViewTest, AnyViewTaggedAsTheOverlayCountsAsIt) {
    ui::ViewPtr child = ui::View::create({0, 0, 10, 10});
    ui::ViewPtr grandchild = ui::View::create({0, 0, 5, 5});
    host->addSubview(child);
    child->addSubview(grandchild);
    grandchild->setTag(kTag);

    showLoading(*host);
    // The one subview is child. The tagged grandchild already counts as the overlay, so none was
    // added.
    EXPECT_EQ(host->subviews().size(), 1u);
    hideLoading(*host);
    advanceClock(0.7);
    ASSERT_TRUE(pumpUntil([&] { return grandchild->superview() == nullptr; }));

    // The search includes the host itself, so its own tag is enough to keep showLoading from
    // adding anything.
    host->setTag(kTag);
    showLoading(*host);
    EXPECT_EQ(host->subviews().size(), 1u);
}

} // namespace
} // namespace styled
