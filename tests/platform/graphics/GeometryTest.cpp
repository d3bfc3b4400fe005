/*
 * Checks rectangle arithmetic against worked numbers: edges, insets, containment, overlap and
 * transforms. Two special rectangles recur: null, the result when nothing is left, and zero, which
 * is empty but still has a place.
 */
#include "platform/graphics/Geometry.h"

#include "platform/graphics/AffineTransform.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

TEST(RectTest, EdgesOfAStandardizedRectangle) {
    struct Case {
        Rect rect;
        float minX, midX, maxX, minY, midY, maxY;
    };
    // A negative size extends back from the origin: 110 with a width of −100 spans 10 to 110, the
    // same as the first row.
    const Case cases[] = {
        {{10, 20, 100, 50}, 10, 60, 110, 20, 45, 70},
        {{110, 70, -100, -50}, 10, 60, 110, 20, 45, 70},
        {Rect::zero(), 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.rect.minX(), c.minX);
        EXPECT_FLOAT_EQ(c.rect.midX(), c.midX);
        EXPECT_FLOAT_EQ(c.rect.maxX(), c.maxX);
        EXPECT_FLOAT_EQ(c.rect.minY(), c.minY);
        EXPECT_FLOAT_EQ(c.rect.midY(), c.midY);
        EXPECT_FLOAT_EQ(c.rect.maxY(), c.maxY);
    }
}

TEST(RectTest, NullAndEmpty) {
    EXPECT_TRUE(Rect::null().isNull());
    EXPECT_TRUE(Rect::null().isEmpty());
    EXPECT_FALSE(Rect::zero().isNull());
    EXPECT_TRUE(Rect::zero().isEmpty());
    // One side of zero length is enough to be empty.
    EXPECT_TRUE(Rect(0, 0, 10, 0).isEmpty());
    EXPECT_FALSE(Rect(0, 0, 10, 1).isEmpty());
}

TEST(RectTest, InsetOffsetAndEdgeInsets) {
    EXPECT_EQ(Rect(0, 0, 100, 50).insetBy(10, 5), Rect(10, 5, 80, 40));
    EXPECT_EQ(Rect(0, 0, 100, 50).insetBy(-10, -5), Rect(-10, -5, 120, 60));
    // Taking 6 from both sides of a width of 10 leaves −2, which gives null and not a flipped
    // rectangle.
    EXPECT_TRUE(Rect(0, 0, 10, 10).insetBy(6, 0).isNull());
    // The insets are top, left, bottom, right: the width is 100 − 2 − 4 = 94 and the height 50 − 1
    // − 3 = 46.
    EXPECT_EQ(Rect(0, 0, 100, 50).insetBy(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 94, 46));
    EXPECT_EQ(Rect(1, 2, 3, 4).offsetBy(10, 20), Rect(11, 22, 3, 4));
}

TEST(RectTest, ContainsIsHalfOpen) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point{0, 0}));
    EXPECT_TRUE(r.contains(Point{9.99f, 5}));
    EXPECT_FALSE(r.contains(Point{10, 5}));
    EXPECT_FALSE(r.contains(Point{-0.01f, 5}));
    EXPECT_FALSE(Rect::zero().contains(Point{0, 0}));
    // A rectangle may reach the far edge, 2 + 8 = 10, although a point at 10 is outside.
    EXPECT_TRUE(r.contains(Rect(2, 2, 8, 8)));
    EXPECT_FALSE(r.contains(Rect(2, 2, 9, 8)));
}

TEST(RectTest, IntersectionAndUnion) {
    const Rect a(0, 0, 10, 10);
    EXPECT_EQ(a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_TRUE(a.intersection(Rect(20, 20, 1, 1)).isNull());
    EXPECT_TRUE(a.intersection(Rect(10, 0, 5, 5)).isNull()) << "touching edges do not overlap";
    EXPECT_FALSE(a.intersects(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(a.intersects(Rect(9, 9, 5, 5)));
    EXPECT_TRUE(a.intersection(Rect::null()).isNull());
    // The union spans x from 0 to 25 and y from −5 to 10. Null adds nothing to a union but wipes
    // out an intersection.
    EXPECT_EQ(a.unionWith(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
    EXPECT_EQ(a.unionWith(Rect::null()), a);
    EXPECT_EQ(Rect::null().unionWith(a), a);
}

TEST(RectTest, ApplyingATransformGivesTheBoundingBox) {
    const Rect r(0, 0, 10, 20);
    EXPECT_EQ(r.applying(AffineTransform::makeScale(2, 3)), Rect(0, 0, 20, 60));
    EXPECT_EQ(r.applying(AffineTransform::makeTranslation(5, -5)), Rect(5, -5, 10, 20));
    // A quarter turn maps (x, y) to (−y, x), so x runs from −20 to 0 and the sides swap. The angle
    // is rounded, hence the tolerance.
    const Rect rotated = r.applying(AffineTransform::makeRotation(3.14159265f / 2));
    EXPECT_NEAR(rotated.minX(), -20, 1e-4);
    EXPECT_NEAR(rotated.width(), 20, 1e-4);
    EXPECT_NEAR(rotated.height(), 10, 1e-4);
}

} // namespace
} // namespace graphics
