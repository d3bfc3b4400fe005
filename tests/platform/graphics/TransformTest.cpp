/*
 * Verifies the 2D and 3D matrix types with points and angles that can be worked out by hand. Both
 * types treat a point as a row vector, so a.concatenating(b) applies a first and b second, and
 * most expectations depend on that order. The 3D tests also cover the conversion from and to the
 * 2D form, the perspective divide, and inversion, where a singular matrix returns itself.
 */
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Transform3D.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace graphics {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Compares all 16 entries and labels a failure with the matrix name of the entry, so row 2, column
// 3 prints as m34.
void expectNear(const Transform3D& actual, const Transform3D& expected, float tolerance = 1e-5f) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.at(row, column), expected.at(row, column), tolerance)
                << "m" << row + 1 << column + 1;
        }
    }
}

// The order shows in the x value: translating first gives (1 + 10) * 2 = 22, scaling first gives 1
// * 2 + 10 = 12. The translatedBy and scaledBy forms put the new step before the existing
// transform, so scale.translatedBy(10, 0) gives 22 as well.
TEST(AffineTransformTest, ConcatenationAppliesTheFirstOperandFirst) {
    struct Case {
        const char* name;
        AffineTransform transform;
        Point in;
        Point out;
    };
    const auto translate = AffineTransform::makeTranslation(10, 0);
    const auto scale = AffineTransform::makeScale(2, 2);
    const auto rotate = AffineTransform::makeRotation(kPi / 2);
    const Case cases[] = {
        {"translate then scale", translate.concatenating(scale), {1, 1}, {22, 2}},
        {"scale then translate", scale.concatenating(translate), {1, 1}, {12, 2}},
        {"rotate a quarter turn", rotate, {1, 0}, {0, 1}},
        {"rotate then translate", rotate.concatenating(translate), {1, 0}, {10, 1}},
        {"translatedBy applies before", scale.translatedBy(10, 0), {1, 1}, {22, 2}},
        {"scaledBy applies before", translate.scaledBy(2, 2), {1, 1}, {12, 2}},
        {"identity", AffineTransform::identity(), {3, 4}, {3, 4}},
    };
    for (const Case& c : cases) {
        const Point p = c.transform.apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-5) << c.name;
    }
}

TEST(AffineTransformTest, InverseUndoesAndSingularStaysUnchanged) {
    // Mixes rotation, uneven scale and translation so that every entry of the matrix takes part in
    // the inverse.
    const auto t = AffineTransform::makeRotation(0.3f)
                       .concatenating(AffineTransform::makeScale(2, 4))
                       .translatedBy(5, 7);
    const Point p = t.concatenating(t.inverted()).apply(Point{3, -2});
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, -2, 1e-4);
    // Scaling x by 0 flattens the plane to a line, which cannot be undone. inverted() then hands
    // back the same matrix, so callers that care have to ask isInvertible() first.
    const auto singular = AffineTransform::makeScale(0, 1);
    EXPECT_FALSE(singular.isInvertible());
    EXPECT_EQ(singular.inverted(), singular);
    EXPECT_TRUE(AffineTransform::identity().isIdentity());
    EXPECT_FALSE(t.isIdentity());
}

TEST(Transform3DTest, AffineRoundTripAndIsAffine) {
    const AffineTransform a{1, 2, 3, 4, 5, 6};
    const Transform3D t = Transform3D::makeAffineTransform(a);
    EXPECT_TRUE(t.isAffine());
    EXPECT_EQ(t.affineTransform(), a);
    // The 2D translation lands in the fourth row, in line with the row vector order.
    EXPECT_EQ(t.m41, 5);
    EXPECT_EQ(t.m42, 6);
    Transform3D perspective;
    // m34 feeds z into the divisor w, which no 2D affine matrix can express.
    perspective.m34 = -0.002f;
    EXPECT_FALSE(perspective.isAffine());
    // Turning about y moves x into z and so leaves the plane; turning about z stays inside it.
    EXPECT_FALSE(Transform3D::makeRotation(0.5f, 0, 1, 0).isAffine());
    EXPECT_TRUE(Transform3D::makeRotation(0.5f, 0, 0, 1).isAffine());
}

TEST(Transform3DTest, RotationAboutZMatchesTheAffineRotation) {
    // An axis of length 5 must act like a unit axis, so the rotation has to normalise it.
    expectNear(Transform3D::makeRotation(0.7f, 0, 0, 5),
               Transform3D::makeAffineTransform(AffineTransform::makeRotation(0.7f)));
    // A zero axis has no direction to normalise, and the result is the identity rather than a
    // division by zero.
    EXPECT_TRUE(Transform3D::makeRotation(1, 0, 0, 0).isIdentity());
}

TEST(Transform3DTest, HalfTurnsAboutTheAxes) {
    Transform3D flipY; // half turn about y: x and z change sign
    flipY.m11 = -1;
    flipY.m33 = -1;
    expectNear(Transform3D::makeRotation(kPi, 0, 1, 0), flipY);
    Transform3D flipX; // half turn about x: y and z change sign
    flipX.m22 = -1;
    flipX.m33 = -1;
    expectNear(Transform3D::makeRotation(kPi, 1, 0, 0), flipX);
}

TEST(Transform3DTest, ConcatenationOrderAndPerspective) {
    const auto translate = Transform3D::makeTranslation(10, 0, 0);
    const auto scale = Transform3D::makeScale(2, 2, 1);
    const Point p = translate.concatenating(scale).apply(Point{1, 1});
    EXPECT_FLOAT_EQ(p.x, 22);
    EXPECT_FLOAT_EQ(p.y, 2);

    // Turning 60° about y moves x = 100 to x = 50, z = −86.6; the perspective then divides by 1.1732.
    Transform3D perspective;
    perspective.m34 = -1.0f / 500;
    const Transform3D turned = Transform3D::makeRotation(kPi / 3, 0, 1, 0).concatenating(perspective);
    const Point projected = turned.apply(Point{100, 0});
    // The divisor is w = 1 + z * m34 = 1 + 86.6 / 500, so 50 becomes about 42.6.
    EXPECT_NEAR(projected.x, 50 / (1 + 86.60254f / 500), 1e-3);
    EXPECT_NEAR(projected.y, 0, 1e-5);

    // Perspective first, rotation second keeps m34 in the z row only: a point of the plane is not divided.
    const float width = 200;
    Transform3D p2;
    // For a width of 200 this is -1 / 200 / 2 = -0.0025, the same as -0.5 / width below.
    p2.m34 = -1 / width / 2;
    const Transform3D flip = p2.concatenating(Transform3D::makeRotation(kPi, 0, 1, 0));
    EXPECT_FLOAT_EQ(flip.m34, -0.5f / width);
    EXPECT_FLOAT_EQ(flip.m14, 0);
    EXPECT_NEAR(flip.apply(Point{30, 10}).x, -30, 1e-4);
}

TEST(Transform3DTest, InverseUndoes) {
    Transform3D t = Transform3D::makeRotation(0.4f, 1, 2, 3).translatedBy(3, 4, 5).scaledBy(2, 3, 4);
    // Set after the other steps, the perspective entry makes the matrix non-affine, so an inverse
    // that handled only rotation, scale and translation would fail here.
    t.m34 = -0.01f;
    expectNear(t.concatenating(t.inverted()), Transform3D::identity(), 1e-4f);
    const Transform3D singular = Transform3D::makeScale(0, 1, 1);
    EXPECT_EQ(singular.inverted(), singular);
}

} // namespace
} // namespace graphics
