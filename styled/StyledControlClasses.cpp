#include "styled/StyledControlClasses.h"

#include "animation/AnimationClasses.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/storyboard/UIKitControllerClasses.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "styled/AutoTextView.h"
#include "styled/ColorHelpers.h"
#include "styled/ImageWithColor.h"
#include "styled/StyledButton.h"
#include "styled/StyledImageView.h"
#include "styled/StyledLabel.h"
#include "styled/StyledTabBarController.h"
#include "styled/StyledTextField.h"
#include "styled/StyledTextView.h"
#include "styled/StyledView.h"
#include "styled/UIHelpers.h"

#include <array>
#include <mutex>

namespace styled {

namespace {

using foundation::ClassBuilder;

// Wraps a getter and setter pair as a keyed color property. The lambdas copy the member pointers,
// so they don't depend on this call's arguments staying alive.
template <typename C>
void addColor(ClassBuilder<C>& builder, const char* key, const graphics::Color& (C::*get)() const,
              void (C::*set)(const graphics::Color&)) {
    builder.template property<graphics::Color>(
        key, [set](C& view, const graphics::Color& value) { (view.*set)(value); },
        [get](const C& view) { return (view.*get)(); });
}

template <typename C>
void addScalar(ClassBuilder<C>& builder, const char* key, float (C::*get)() const, void (C::*set)(float)) {
    builder.template property<float>(
        key, [set](C& view, float value) { (view.*set)(value); },
        [get](const C& view) { return (view.*get)(); });
}

// The explicit C in these calls is needed: a pointer to an inherited member has the base class's
// type, so deduction would find two different classes. Naming C lets the pointer convert.
template <typename C> void addBorder(ClassBuilder<C>& builder) {
    addColor<C>(builder, "borderColor", &C::borderColor, &C::setBorderColor);
    addScalar<C>(builder, "borderWidth", &C::borderWidth, &C::setBorderWidth);
    addScalar<C>(builder, "cornerRadius", &C::cornerRadius, &C::setCornerRadius);
}

// Compiles only for types with the shadow accessors, such as those derived from ShadowStyling.
template <typename C> void addShadow(ClassBuilder<C>& builder) {
    addColor<C>(builder, "shadowColor", &C::shadowColor, &C::setShadowColor);
    addScalar<C>(builder, "shadowRadius", &C::shadowRadius, &C::setShadowRadius);
    addScalar<C>(builder, "shadowOpacity", &C::shadowOpacity, &C::setShadowOpacity);
    addScalar<C>(builder, "shadowOffsetY", &C::shadowOffsetY, &C::setShadowOffsetY);
}

template <typename C> void addLineHeight(ClassBuilder<C>& builder) {
    addScalar<C>(builder, "lineHeight", &C::lineHeight, &C::setLineHeight);
}

// Suits classes that have both border and shadow. The name strings are separate from the C++ type,
// so the caller must keep them matched.
template <typename C> void registerLayerStyled(const char* name, const char* superclassName) {
    ClassBuilder<C> builder(name, superclassName);
    addBorder(builder);
    addShadow(builder);
}

// The text field adds a placeholder color and three paddings to the shared border and line height
// groups, but has no shadow keys.
void registerTextField() {
    using C = StyledTextField;
    ClassBuilder<C> builder("StyledTextField", "MotionTextField");
    addColor<C>(builder, "placeholderColor", &C::placeholderColor, &C::setPlaceholderColor);
    addScalar<C>(builder, "sidePadding", &C::sidePadding, &C::setSidePadding);
    addScalar<C>(builder, "leftPadding", &C::leftPadding, &C::setLeftPadding);
    addScalar<C>(builder, "rightPadding", &C::rightPadding, &C::setRightPadding);
    addBorder(builder);
    addLineHeight(builder);
}

void registerTabBarController() {
    using C = StyledTabBarController;
    ClassBuilder<C> builder("StyledTabBarController", "UITabBarController");
    addColor<C>(builder, "normalTint", &C::normalTint, &C::setNormalTint);
    addColor<C>(builder, "selectedTint", &C::selectedTint, &C::setSelectedTint);
    builder.property<std::string>(
        "fontName", [](C& tabs, const std::string& name) { tabs.setFontName(name); },
        [](const C& tabs) { return tabs.fontName(); });
    constexpr std::array<const char*, C::kSelectedImageSlots> keys{
        "firstSelectedImage", "secondSelectedImage", "thirdSelectedImage", "fourthSelectedImage",
        "fifthSelectedImage"};
    for (std::size_t index = 0; index < keys.size(); ++index) {
        builder.property<graphics::ImagePtr>(
            keys[index],
            [index](C& tabs, const graphics::ImagePtr& image) { tabs.setSelectedImageAt(index, image); },
            [index](const C& tabs) { return tabs.selectedImageAt(index); });
    }
}

void addUnwindAction() {
    // Every screen gets the action, so an unwind segue may target any of them.
    ClassBuilder<ui::ViewController>("UIViewController", "UIResponder")
        .method("unwindToViewController:",
                [](ui::ViewController& controller, const foundation::RuntimeObjectPtr& segue) {
                    unwindToViewController(controller, segue);
                });
}

// Colours and images are values here, not runtime objects: the runtime reaches the colour initialiser
// as an operation of the class, and answers to the image's, which code calls natively.
void addColorAndImageHelpers() {
    ClassBuilder<graphics::Color>("UIColor", "", {})
        .classMethod<std::string, graphics::Color>("initWithHex:",
                                                   [](const std::string& hex) { return initWithHex(hex); });
    ClassBuilder<graphics::Image>("UIImage", "", {}).selector("imageWithColor:");
}

} // namespace

void registerStyledControlClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        animation::registerAnimationClasses();
        ui::registerUIKitControllerClasses();
        addUnwindAction();
        addColorAndImageHelpers();
        registerTabBarController();
        registerLayerStyled<StyledView>("StyledView", "MotionView");
        registerLayerStyled<StyledButton>("StyledButton", "MotionButton");
        {
            ClassBuilder<StyledImageView> builder("StyledImageView", "MotionImageView");
            addBorder(builder);
        }
        {
            ClassBuilder<StyledLabel> builder("StyledLabel", "MotionLabel");
            addLineHeight(builder);
        }
        {
            ClassBuilder<StyledTextView> builder("StyledTextView", "MotionTextView");
            addBorder(builder);
            addLineHeight(builder);
        }
        registerTextField();
        ClassBuilder<AutoTextView>("AutoTextView", "UITextView").selector("intrinsicContentSize");
    });
}

} // namespace styled
