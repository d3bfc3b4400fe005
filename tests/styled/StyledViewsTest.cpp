/*
 * Checks that border, corner and shadow properties of the styled views reach the layer on
 * assignment, and that untouched defaults do not. The parameterised tests take a class name,
 * create the view through the class registry and set values by key, then compare the layer with
 * what was set or with a fresh LayerProperties. The shadow tests reuse the same fixture with a
 * shorter list of classes. The plain tests at the end cover native setters, the image view's
 * missing shadow and an animation setting reached by key.
 */
#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/LayerProperties.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "styled/StyledButton.h"
#include "styled/StyledControlClasses.h"
#include "styled/StyledImageView.h"
#include "styled/StyledView.h"

#include <gtest/gtest.h>

namespace {

using foundation::ClassRegistry;
using foundation::Number;
using foundation::Object;
using graphics::Color;

const Color kRed = Color::withRGBA(1, 0, 0, 1);

Color colorOf(const Object& object) {
    // The fallback is a colour that no test expects, so a value that cannot be converted fails the
    // comparison instead of passing as clear.
    return ui::colorFromObject(object).value_or(Color::withRGBA(0.1f, 0.2f, 0.3f, 0.4f));
}

// The parameter is the registered class name, so adding a class to a suite takes just one more
// string.
class StyledViewsTest : public testing::TestWithParam<const char*> {
protected:
    // Runs once before a suite's tests; the derived shadow suite inherits it and registers for
    // itself too.
    static void SetUpTestSuite() { styled::registerStyledControlClasses(); }

    std::shared_ptr<ui::View> make() {
        auto object = ClassRegistry::shared().create(GetParam());
        return std::dynamic_pointer_cast<ui::View>(object);
    }
    static void set(ui::View& view, const char* key, const Object& value) {
        // The registry returns an error on failure and null on success.
        ASSERT_EQ(ClassRegistry::shared().setValueForKey(view, key, value), nullptr) << key;
    }
    static Object get(ui::View& view, const char* key) {
        return ClassRegistry::shared().valueForKey(view, key).value_or(Object::null());
    }
};

// Every member of the family has the border trio.
TEST_P(StyledViewsTest, DefaultsAreReadButNeverApplied) {
    auto view = make();
    ASSERT_TRUE(view);
    // A fresh set of properties stands for an untouched layer, so the test does not repeat the
    // layer's default values.
    graphics::LayerProperties layerDefaults;
    EXPECT_EQ(colorOf(get(*view, "borderColor")), Color::clear());
    EXPECT_EQ(get(*view, "borderWidth").number()->floatValue(), 0);
    EXPECT_EQ(get(*view, "cornerRadius").number()->floatValue(), 0);
    // The view reports clear while the layer keeps its own default; applying the view's defaults
    // on creation would overwrite it.
    EXPECT_EQ(view->layer()->borderColor(), layerDefaults.borderColor);
    EXPECT_EQ(view->layer()->borderWidth(), layerDefaults.borderWidth);
    EXPECT_EQ(view->layer()->cornerRadius(), layerDefaults.cornerRadius);
}

TEST_P(StyledViewsTest, BorderIsAppliedOnEveryAssignment) {
    auto view = make();
    set(*view, "borderColor", Object("#FF0000"));
    set(*view, "borderWidth", Number::withFloat(2));
    set(*view, "cornerRadius", Number::withFloat(6));
    EXPECT_EQ(view->layer()->borderColor(), kRed);
    EXPECT_EQ(view->layer()->borderWidth(), 2);
    EXPECT_EQ(view->layer()->cornerRadius(), 6);
    // A corner radius must not switch on masking as a side effect.
    EXPECT_FALSE(view->layer()->masksToBounds());

    // The same value again still reaches the layer, which someone else changed meanwhile.
    view->layer()->setCornerRadius(1);
    set(*view, "cornerRadius", Number::withFloat(6));
    // The layer was moved from 6 to 1 behind the view's back. A setter that skipped equal values
    // would leave it at 1.
    EXPECT_EQ(view->layer()->cornerRadius(), 6);
}

INSTANTIATE_TEST_SUITE_P(Family, StyledViewsTest,
                         testing::Values("StyledView", "StyledButton", "StyledImageView"));

// A suite of its own because StyledImageView has no shadow keys and would fail these tests.
class ShadowedViewsTest : public StyledViewsTest {};

TEST_P(ShadowedViewsTest, ShadowOpacityAloneShowsTheLayersOwnShadow) {
    auto view = make();
    graphics::LayerProperties layerDefaults;
    set(*view, "shadowOpacity", Number::withFloat(0.5f));
    EXPECT_EQ(view->layer()->shadowOpacity(), 0.5f);
    EXPECT_EQ(view->layer()->shadowColor(), layerDefaults.shadowColor);
    EXPECT_EQ(view->layer()->shadowRadius(), layerDefaults.shadowRadius);
    EXPECT_EQ(view->layer()->shadowOffset(), layerDefaults.shadowOffset);
    // The getter reports the view's stored colour, still clear, and not the colour the layer draws
    // with.
    EXPECT_EQ(colorOf(get(*view, "shadowColor")), Color::clear());
}

TEST_P(ShadowedViewsTest, ShadowIsAppliedOnAssignment) {
    auto view = make();
    set(*view, "shadowColor", Object("#FF0000"));
    set(*view, "shadowRadius", Number::withFloat(4));
    EXPECT_EQ(view->layer()->shadowColor(), kRed);
    EXPECT_EQ(view->layer()->shadowRadius(), 4);
    EXPECT_EQ(get(*view, "shadowRadius").number()->floatValue(), 4);
}

TEST_P(ShadowedViewsTest, ShadowOffsetYKeepsTheLayersWidth) {
    auto view = make();
    // The width is put on the layer directly, as the view's key covers only the vertical part. The
    // setter has to keep it: {2, 0} becomes {2, 4} and then {2, -1}.
    view->layer()->setShadowOffset({2, 0});
    set(*view, "shadowOffsetY", Number::withFloat(4));
    EXPECT_EQ(view->layer()->shadowOffset(), (graphics::Size{2, 4}));
    set(*view, "shadowOffsetY", Number::withFloat(-1));
    EXPECT_EQ(view->layer()->shadowOffset(), (graphics::Size{2, -1}));
}

INSTANTIATE_TEST_SUITE_P(Family, ShadowedViewsTest, testing::Values("StyledView", "StyledButton"));

TEST(StyledImageViewTest, HasNoShadowAndKeepsItsImageUnclipped) {
    styled::registerStyledControlClasses();
    auto view = styled::StyledImageView::create({0, 0, 10, 10});
    // An error is the expected result here: the key is unknown to this class, and the layer's
    // opacity stays 0.
    EXPECT_NE(ClassRegistry::shared().setValueForKey(*view, "shadowOpacity", Number::withFloat(1)), nullptr);
    view->setCornerRadius(5);
    EXPECT_FALSE(view->clipsToBounds());
    EXPECT_EQ(view->layer()->shadowOpacity(), 0);
}

TEST(StyledViewTest, NativeSettersApplyAsTheRuntimeOnesDo) {
    auto view = styled::StyledView::create();
    view->setBorderColor(kRed);
    view->setShadowOpacity(0.25f);
    EXPECT_EQ(view->borderColor(), kRed);
    // Goes through the C++ setter instead of a key, and must reach both the stored value and the
    // layer.
    EXPECT_EQ(view->layer()->borderColor(), kRed);
    EXPECT_EQ(view->layer()->shadowOpacity(), 0.25f);
}

TEST(StyledViewTest, KeepsTheAnimationSettingsOfItsBase) {
    styled::registerStyledControlClasses();
    auto view = ClassRegistry::shared().create("StyledButton");
    // The key is set on the styled class although the setting comes from its base, so registration
    // has to carry inherited keys along.
    ASSERT_EQ(ClassRegistry::shared().setValueForKey(*view, "animation", Object("pop")), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<styled::StyledButton>(view)->animation(), "pop");
}

} // namespace
