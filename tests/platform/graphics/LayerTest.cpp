/*
 * Pins down the geometry, defaults, tree ownership and change counting of Layer. A layer stores
 * bounds, position, anchor point and transform, and its frame is computed from these, which is
 * also what point conversion between layers builds on. Tree tests hold layers in local shared
 * pointers and then move or drop them, to show which links keep a layer alive.
 */
#include "platform/graphics/Layer.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

TEST(LayerTest, FrameFollowsBoundsPositionAnchorAndTransform) {
    auto layer = Layer::create();
    layer->setFrame({10, 20, 100, 50});
    EXPECT_EQ(layer->bounds(), Rect(0, 0, 100, 50));
    // setFrame places the position at the anchor point, by default the centre: 10 + 100 / 2 = 60
    // and 20 + 50 / 2 = 45.
    EXPECT_EQ(layer->position(), (Point{60, 45}));
    EXPECT_EQ(layer->frame(), Rect(10, 20, 100, 50));

    // Changing the anchor leaves the position alone, so the frame moves instead.
    layer->setAnchorPoint({0, 0});
    EXPECT_EQ(layer->frame(), Rect(60, 45, 100, 50)) << "the position now names the top left corner";
    layer->setAnchorPoint({0.5f, 0.5f});

    layer->setAffineTransform(AffineTransform::makeScale(2, 2));
    // The size doubles around the position (60, 45): the left edge is 60 - 100 = -40 and the top
    // is 45 - 50 = -5. The bounds keep their size.
    EXPECT_EQ(layer->frame(), Rect(-40, -5, 200, 100)) << "scaled about the centre";
    EXPECT_EQ(layer->bounds(), Rect(0, 0, 100, 50));
    EXPECT_TRUE(layer->transform().isAffine());
    EXPECT_EQ(layer->affineTransform(), AffineTransform::makeScale(2, 2));
}

TEST(LayerTest, DefaultsOfANewLayer) {
    const LayerProperties p = Layer::create()->model();
    EXPECT_EQ(p.opacity, 1);
    EXPECT_EQ(p.anchorPoint, (Point{0.5f, 0.5f}));
    EXPECT_TRUE(p.transform.isIdentity());
    EXPECT_EQ(p.backgroundColor, Color::clear());
    EXPECT_EQ(p.shadowColor, Color::black());
    EXPECT_EQ(p.shadowOpacity, 0);
    EXPECT_EQ(p.shadowOffset, (Size{0, -3}));
    EXPECT_EQ(p.shadowRadius, 3);
    EXPECT_EQ(p.contents, nullptr);
}

TEST(LayerTest, SublayerTreeOwnsDownwardsAndPointsUpWeakly) {
    auto root = Layer::create();
    auto a = Layer::create();
    auto b = Layer::create();
    auto c = Layer::create();
    root->addSublayer(a);
    root->addSublayer(b);
    // Sublayers are listed from bottom to top, so going below b means taking the place just before
    // it.
    root->insertSublayerBelow(c, b);
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{a, c, b}));
    root->addSublayer(a);
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{c, b, a})) << "adding again moves to the top";
    // a is already a sublayer, so it is moved rather than listed twice.
    root->insertSublayerAbove(a, c);
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{c, a, b}));
    // An index past the end is treated as the end.
    root->insertSublayer(b, 99);
    EXPECT_EQ(root->sublayers().back(), b);

    // Adding a layer to a new parent takes it out of the old one, so it has one superlayer at a
    // time.
    b->addSublayer(a);
    EXPECT_EQ(a->superlayer(), b);
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{c, b}));
    // The chain is root, b, a at this point, so putting root under a would close a loop of strong
    // references.
    a->addSublayer(root);
    EXPECT_EQ(root->superlayer(), nullptr) << "a cycle is refused";
    a->addSublayer(a);
    EXPECT_TRUE(a->sublayers().empty());

    std::weak_ptr<Layer> weakB = b;
    b->removeFromSuperlayer();
    EXPECT_EQ(b->superlayer(), nullptr);
    // After the removal this variable is the last strong reference, so b is destroyed, while a
    // lives on through its own variable.
    b.reset();
    EXPECT_TRUE(weakB.expired()) << "the superlayer held the only strong reference";
    EXPECT_EQ(a->superlayer(), nullptr) << "the superlayer is not kept alive by its sublayers";
}

TEST(LayerTest, ChangesAreCountedOnlyWhenAValueChanges) {
    auto layer = Layer::create();
    const auto before = layer->changeCount();
    // The global counter is shared by all layers, so only its difference from this starting value
    // is compared.
    const auto globalBefore = Layer::globalChangeCount();
    // Opacity 1 and zero bounds are already the values of a new layer, so neither call counts.
    layer->setOpacity(1);
    layer->setBounds(Rect::zero());
    EXPECT_EQ(layer->changeCount(), before);
    layer->setOpacity(0.5f);
    layer->setCornerRadius(4);
    EXPECT_EQ(layer->changeCount(), before + 2);
    EXPECT_EQ(Layer::globalChangeCount(), globalBefore + 2);
    layer->setNeedsDisplay();
    EXPECT_TRUE(layer->needsDisplay());
    EXPECT_EQ(layer->changeCount(), before + 3);
    layer->clearNeedsDisplay();
    EXPECT_FALSE(layer->needsDisplay());
}

TEST(LayerTest, ConvertsPointsThroughTheTree) {
    auto root = Layer::create();
    root->setFrame({0, 0, 400, 400});
    auto child = Layer::create();
    child->setFrame({100, 50, 100, 100});
    root->addSublayer(child);
    auto grandchild = Layer::create();
    grandchild->setFrame({10, 10, 20, 20});
    child->addSublayer(grandchild);

    // Each frame origin is added on the way up: 1 + 10 + 100 = 111 and 2 + 10 + 50 = 62.
    EXPECT_EQ(grandchild->convertPointToLayer({1, 2}, root), (Point{111, 62}));
    EXPECT_EQ(grandchild->convertPointFromLayer({111, 62}, root), (Point{1, 2}));
    EXPECT_EQ(child->convertPointToLayer({0, 0}, grandchild), (Point{-10, -10}));

    child->setAffineTransform(AffineTransform::makeScale(2, 2));
    const Point p = child->convertPointToLayer({50, 50}, root);
    EXPECT_EQ(p, (Point{150, 100})) << "the centre stays where it is";
    // The child scales about its position (150, 100): 150 + 2 * (0 - 50) = 50 and 100 + 2 * (0 -
    // 50) = 0.
    EXPECT_EQ(child->convertPointToLayer({0, 0}, root), (Point{50, 0}));
}

} // namespace
} // namespace graphics
