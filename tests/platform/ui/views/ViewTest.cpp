/*
 * Checks the view tree, geometry, autoresizing, hit testing and layout scheduling on views built
 * in memory. A superview holds its subviews strongly and is referenced weakly by them, and the
 * layer tree has to mirror the view tree through every change made here. Frames follow from
 * centre, bounds and transform, which the expected rectangles spell out in numbers. Layout
 * requests merely mark a view; the pass runs on a later loop turn or when a test flushes it, so
 * the counting tests flush the initial mark first.
 */
#include "platform/ui/views/View.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/ui/views/DisplayLink.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace ui {
namespace {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;

constexpr double kWatchdogSeconds = 5;

// Compares with a tolerance for rectangles that come out of divisions or coordinate conversions,
// where exact float equality could fail; the four parts are checked separately, so a failure shows
// which one is off.
void expectRectNear(const Rect& actual, const Rect& expected) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

TEST(ViewTreeTest, SuperviewOwnsSubviewsAndIsHeldWeakly) {
    auto parent = View::create();
    // The local shared pointer dies with the lambda, leaving the parent's reference as the one
    // that keeps the child alive.
    std::weak_ptr<View> child = [&] {
        auto made = View::create();
        parent->addSubview(made);
        return std::weak_ptr<View>(made);
    }();
    ASSERT_FALSE(child.expired());
    EXPECT_EQ(child.lock()->superview(), parent);
    ASSERT_EQ(parent->layer()->sublayers().size(), 1u);
    EXPECT_EQ(parent->layer()->sublayers()[0], child.lock()->layer());

    // The temporary from lock() keeps the child alive during the call; when the statement ends,
    // nothing owns it any more and the weak pointer expires.
    child.lock()->removeFromSuperview();
    EXPECT_TRUE(child.expired());
    EXPECT_TRUE(parent->subviews().empty());
    EXPECT_TRUE(parent->layer()->sublayers().empty());

    auto orphan = View::create();
    parent->addSubview(orphan);
    // Here the child outlives its parent, and its superview must then read as null rather than as
    // a dangling pointer.
    parent.reset();
    EXPECT_EQ(orphan->superview(), nullptr);
}

TEST(ViewTreeTest, MovingAndOrderingSubviewsKeepsLayersInStep) {
    auto first = View::create();
    auto second = View::create();
    auto a = View::create();
    auto b = View::create();
    auto c = View::create();
    first->addSubview(a);
    first->addSubview(b);
    // Subviews are listed from back to front, so going below a puts c ahead of it in the list.
    first->insertSubviewBelowSubview(c, a);
    EXPECT_EQ(first->subviews(), (std::vector<ViewPtr>{c, a, b}));
    first->bringSubviewToFront(c);
    EXPECT_EQ(first->subviews(), (std::vector<ViewPtr>{a, b, c}));
    // From a, b, c the view c moves to the place just above a, giving a, c, b; it is moved and not
    // listed twice.
    first->insertSubviewAboveSubview(c, a);
    EXPECT_EQ(first->subviews(), (std::vector<ViewPtr>{a, c, b}));
    const auto& layers = first->layer()->sublayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0], a->layer());
    EXPECT_EQ(layers[1], c->layer());
    EXPECT_EQ(layers[2], b->layer());

    // No explicit removal is needed: adding a view to a new parent takes it and its layer out of
    // the old one.
    second->addSubview(c);
    EXPECT_EQ(c->superview(), second);
    EXPECT_EQ(first->subviews(), (std::vector<ViewPtr>{a, b}));
    EXPECT_EQ(c->layer()->superlayer(), second->layer());
}

TEST(ViewTreeTest, RefusesCycles) {
    auto root = View::create();
    auto child = View::create();
    root->addSubview(child);
    // Tries an ancestor below its own descendant, then a view inside itself. With strong
    // references downwards, either would make a ring that never frees itself and that tree walks
    // could not leave, so both calls must change nothing.
    child->addSubview(root);
    child->addSubview(child);
    EXPECT_TRUE(child->subviews().empty());
    EXPECT_EQ(root->superview(), nullptr);
}

TEST(ViewTreeTest, ViewWithTagSearchesDepthFirstFromTheReceiver) {
    auto root = View::create();
    auto a = View::create();
    auto deep = View::create();
    auto b = View::create();
    a->setTag(1);
    // Two views share this tag on purpose: deep is reached through a before its shallower sibling
    // b, which tells a depth-first search from a breadth-first one.
    deep->setTag(2);
    b->setTag(2);
    root->addSubview(a);
    a->addSubview(deep);
    root->addSubview(b);
    EXPECT_EQ(root->viewWithTag(2), deep);
    // The receiver is part of the search, and a view whose tag was never set has tag 0.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(a->viewWithTag(1), a);
    EXPECT_EQ(root->viewWithTag(1000), nullptr);
}

TEST(ViewGeometryTest, FrameCentreBoundsAndTransformAgree) {
    auto view = View::create({10, 20, 100, 50});
    // Origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));

    view->setCenter({100, 100});
    EXPECT_EQ(view->frame(), (Rect{50, 75, 100, 50}));

    // Changing the bounds keeps the centre at (100, 100), so the origin moves to 100 - 20 = 80 and
    // 100 - 10 = 90.
    view->setBounds({0, 0, 40, 20});
    EXPECT_EQ(view->frame(), (Rect{80, 90, 40, 20}));

    // The transform works about the centre and leaves bounds and centre alone.
    view->setTransform(AffineTransform::makeScale(2, 2));
    // The doubled size of 80 by 40 around (100, 100) starts at (60, 80).
    EXPECT_EQ(view->frame(), (Rect{60, 80, 80, 40}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(view->center(), (Point{100, 100}));
    EXPECT_EQ(view->layer()->affineTransform(), AffineTransform::makeScale(2, 2));

    view->setAlpha(0.25f);
    EXPECT_EQ(view->layer()->opacity(), 0.25f);
    view->setBackgroundColor(graphics::Color::white());
    EXPECT_EQ(view->layer()->backgroundColor(), graphics::Color::white());
    // Having no background colour reaches the layer as the clear colour.
    view->setBackgroundColor(std::nullopt);
    EXPECT_EQ(view->layer()->backgroundColor(), graphics::Color::clear());
}

TEST(ViewGeometryTest, ConvertsPointsThroughTheTree) {
    auto root = View::create({0, 0, 300, 300});
    auto child = View::create({10, 20, 100, 100});
    auto grandchild = View::create({5, 5, 10, 10});
    root->addSubview(child);
    child->addSubview(grandchild);
    // The offsets of both levels add up: 1 + 5 + 10 = 16 and 1 + 5 + 20 = 26.
    EXPECT_EQ(grandchild->convertPointToView({1, 1}, root), (Point{16, 26}));
    EXPECT_EQ(root->convertPointToView({16, 26}, grandchild), (Point{1, 1}));
    EXPECT_EQ(grandchild->convertPointFromView({16, 26}, root), (Point{1, 1}));
    // A null target converts up to the top of the tree, here giving 5 + 10 = 15 and 5 + 20 = 25.
    expectRectNear(grandchild->convertRectToView({0, 0, 10, 10}, nullptr), {15, 25, 10, 10});
}

TEST(ViewGeometryTest, DescriptionNamesClassAndFrame) {
    auto view = View::create({1, 2, 30, 40});
    EXPECT_EQ(view->description(), "<UIView: frame = (1 2; 30 40)>");
}

// One mask and the frame that a child starting at (10, 10) with size 30 by 30 must have after its
// parent grew.
struct AutoresizingCase {
    const char* name;
    unsigned mask;
    Rect expected;
};

TEST(ViewLayoutTest, AutoresizingSharesTheChangeAmongFlexibleParts) {
    using M = AutoresizingMask;
    // The parent grows by 100 across and 50 down. Flexible parts share this in proportion to their
    // old sizes: with top margin 10 and height 30 flexible, the margin gains 50 * 10 / 40 = 12.5
    // and the height 37.5, giving 22.5 and 67.5.
    const AutoresizingCase cases[] = {
        {"none", M::None, {10, 10, 30, 30}},
        {"width", M::FlexibleWidth, {10, 10, 130, 30}},
        {"left margin", M::FlexibleLeftMargin, {110, 10, 30, 30}},
        {"right margin", M::FlexibleRightMargin, {10, 10, 30, 30}},
        {"both margins", M::FlexibleLeftMargin | M::FlexibleRightMargin, {10 + 100.0f * 10 / 70, 10, 30, 30}},
        {"width and height", M::FlexibleWidth | M::FlexibleHeight, {10, 10, 130, 80}},
        {"top margin and height", M::FlexibleTopMargin | M::FlexibleHeight, {10, 22.5f, 30, 67.5f}},
        {"everything", 0x3F, {10 + 100.0f * 10 / 100, 10 + 50.0f * 10 / 100, 60, 45}},
    };
    for (const AutoresizingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = View::create({0, 0, 100, 100});
        auto child = View::create({10, 10, 30, 30});
        child->setAutoresizingMask(c.mask);
        // The child must be in place before the parent is resized, because the change from old to
        // new parent size is what gets shared out.
        parent->addSubview(child);
        parent->setFrame({0, 0, 200, 150});
        expectRectNear(child->frame(), c.expected);
    }
}

TEST(ViewLayoutTest, AutoresizingCanBeSwitchedOff) {
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({10, 10, 30, 30});
    child->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
    parent->addSubview(child);
    parent->setAutoresizesSubviews(false);
    // With autoresizing on, the flexible width would take all 200 extra points and become 230.
    parent->setBounds({0, 0, 300, 100});
    EXPECT_EQ(child->frame(), (Rect{10, 10, 30, 30}));
}

TEST(ViewHitTestTest, HonoursTransformHiddenAlphaAndInteraction) {
    auto root = View::create({0, 0, 200, 200});
    auto child = View::create({50, 50, 100, 100});
    root->addSubview(child);
    // Turned by 45 degrees about (100, 100), the square reaches 50 * sqrt(2), about 70.7, along
    // the axes. Its top corner is near y = 29.3, so (100, 35) is inside, while (55, 55) lies
    // beyond the slanted edge since 45 + 45 = 90 exceeds 70.7.
    child->setTransform(AffineTransform::makeRotation(std::numbers::pi_v<float> / 4));

    // Inside the turned square but outside its untransformed frame, and the other way round.
    EXPECT_EQ(root->hitTest({100, 35}), child);
    EXPECT_EQ(root->hitTest({55, 55}), root);
    EXPECT_EQ(root->hitTest({250, 10}), nullptr);

    child->setHidden(true);
    EXPECT_EQ(root->hitTest({100, 100}), root);
    child->setHidden(false);
    child->setAlpha(0.005f);
    EXPECT_EQ(root->hitTest({100, 100}), root);
    // The limit itself still counts as visible: 0.01 takes touches and 0.005 does not.
    child->setAlpha(0.01f);
    EXPECT_EQ(root->hitTest({100, 100}), child);
    child->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({100, 100}), root);
}

TEST(ViewHitTestTest, TopmostSubviewWins) {
    auto root = View::create({0, 0, 100, 100});
    auto below = View::create({0, 0, 100, 100});
    auto above = View::create({0, 0, 100, 100});
    root->addSubview(below);
    root->addSubview(above);
    // Both children cover the point, so the one added last, which is drawn on top, must be found
    // first.
    EXPECT_EQ(root->hitTest({50, 50}), above);
}

// Counts layout passes in place of the inherited layout work.
class CountingView : public View {
public:
    using View::View;
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
};

bool pumpUntil(const std::function<bool()>& predicate) {
    return dispatch::RunLoop::main().runUntil(predicate, kWatchdogSeconds);
}

TEST(ViewLayoutTest, LayoutRequestsAreCoalescedIntoOnePassPerTurn) {
    auto view = std::make_shared<CountingView>(Rect{0, 0, 10, 10});
    // A new view starts out marked for layout; flushing that here keeps it apart from the requests
    // counted below.
    view->layoutIfNeeded();
    ASSERT_EQ(view->layouts, 1);

    view->setNeedsLayout();
    view->setNeedsLayout();
    view->setNeedsLayout();
    EXPECT_EQ(view->layouts, 1);
    ASSERT_TRUE(pumpUntil([&] { return view->layouts == 2; }));
    // Further turns would expose a second pass if the three requests had been queued separately.
    dispatch::RunLoop::main().runFor(0.05);
    EXPECT_EQ(view->layouts, 2);
    EXPECT_FALSE(hasPendingLayout());
}

TEST(ViewLayoutTest, ResizingMarksForLayoutAndMovingDoesNot) {
    auto parent = View::create({0, 0, 100, 100});
    auto view = std::make_shared<CountingView>(Rect{0, 0, 10, 10});
    parent->addSubview(view);
    // Flushes pending layout at once, without turning the run loop.
    runPendingLayout();
    ASSERT_EQ(view->layouts, 1);

    view->setCenter({50, 50});
    runPendingLayout();
    EXPECT_EQ(view->layouts, 1);

    view->setBounds({0, 0, 20, 20});
    EXPECT_TRUE(view->needsLayout());
    // Uses up the mark set by the resize, so the pending pass that follows finds nothing left to
    // do for this view.
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    runPendingLayout();
    EXPECT_EQ(view->layouts, 2);
}

TEST(ViewLayoutTest, SubclassConstructorsMayResizeAndMarkThemselves) {
    class SelfSizing : public View {
    public:
        // While a constructor runs no shared pointer owns the object yet, so resizing and marking
        // must work without one, and the mark has to last until a later pass can reach the view.
        SelfSizing() {
            setFrame({0, 0, 5, 5});
            setNeedsLayout();
        }
    };
    auto parent = View::create();
    auto view = std::make_shared<SelfSizing>();
    EXPECT_TRUE(view->needsLayout());
    parent->addSubview(view);
    runPendingLayout();
    EXPECT_FALSE(view->needsLayout());
}

TEST(ViewLayoutTest, SizeToFitKeepsTheOrigin) {
    class Fixed : public View {
    public:
        using View::View;
        graphics::Size sizeThatFits(graphics::Size) const override { return {42, 7}; }
    };
    auto view = std::make_shared<Fixed>(Rect{5, 6, 1, 1});
    // Setting new bounds alone would keep the centre at (5.5, 6.5) and shift the origin to (-15.5,
    // 3); the origin must stay at (5, 6).
    view->sizeToFit();
    EXPECT_EQ(view->frame(), (Rect{5, 6, 42, 7}));
}

} // namespace
} // namespace ui
