/*
 * Creates views by class name through the shared `ClassRegistry`, writes storyboard attributes to
 * them by key and reads the results back through the typed getters. Another group of tests calls
 * the conversions directly, without a view, and checks that geometry, colours and fonts survive
 * the trip to an `Object` and back. The fixture registers the classes before each of its tests;
 * `make` then creates and casts a view, and `set` writes a value and expects no error. Tests of
 * bad values call the registry themselves, because they need the error that `set` would report as
 * a failure.
 */
#include "platform/ui/storyboard/UIKitClasses.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/ImageNamed.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextView.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using foundation::Array;
using foundation::ClassRegistry;
using foundation::Dictionary;
using foundation::Number;
using foundation::Object;
using graphics::Color;

class UIKitClassesTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture against one shared registry, so registering the same
    // classes again has to be harmless.
    void SetUp() override { registerUIKitClasses(); }

    // An unknown class name and a class of another C++ type both end as null here, the second
    // through the cast. The check is an `EXPECT` because gtest's `ASSERT` macros cannot be used in
    // a function that returns a value, so after a failure the caller still receives the null.
    template <typename T> std::shared_ptr<T> make(const std::string& name) {
        auto object = std::dynamic_pointer_cast<T>(ClassRegistry::shared().create(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    // The registry reports success as a null error. The key is streamed so that a failure in a
    // long run of attributes says which one was refused.
    void set(foundation::RuntimeObject& object, const std::string& key, const Object& value) {
        EXPECT_EQ(ClassRegistry::shared().setValueForKey(object, key, value), nullptr) << key;
    }
};

TEST_F(UIKitClassesTest, ClassesAreRegisteredWithTheirHierarchy) {
    for (const char* name :
         {"UIView", "UILabel", "UIImageView", "UIControl", "UIButton", "UITextView", "UITextField"}) {
        const foundation::ClassInfo* info = ClassRegistry::shared().classNamed(name);
        // Has to be an `ASSERT`, since the next line dereferences `info`.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isKindOf("UIView")) << name;
    }
    EXPECT_TRUE(ClassRegistry::shared().classNamed("UIButton")->isKindOf("UIControl"));
    auto label = make<Label>("UILabel");
    // The runtime name differs from the C++ type: a `Label` answers to "UILabel", and its
    // description uses that name too, followed by the frame as origin; size.
    EXPECT_EQ(label->className(), "UILabel");
    EXPECT_TRUE(label->respondsToSelector("setText:"));
    EXPECT_EQ(label->description(), "<UILabel: frame = (0 0; 0 0)>");
}

// Each kind of view gets its attributes in the forms a storyboard uses (numbers, strings, lists
// and maps), and the typed getters show how each was understood.
TEST_F(UIKitClassesTest, StoryboardAttributesReachTheViews) {
    auto view = make<View>("UIView");
    set(*view, "frame",
        Array{Number::withInt(1), Number::withInt(2), Number::withInt(30), Number::withInt(40)});
    set(*view, "backgroundColor",
        Dictionary{{"white", Number::withDouble(1)}, {"alpha", Number::withDouble(0.5)}});
    set(*view, "hidden", Number::withInt(2));
    set(*view, "tag", Number::withInt(7));
    set(*view, "alpha", Number::withDouble(0.5));
    set(*view, "autoresizingMask", Number::withInt(AutoresizingMask::FlexibleWidth));
    // The list is read in the order x, y, width, height.
    EXPECT_EQ(view->frame(), (graphics::Rect{1, 2, 30, 40}));
    EXPECT_EQ(view->backgroundColor(), Color::withWhite(1, 0.5f));
    // `hidden` was given the number 2, so a number other than 1 also counts as true.
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->tag(), 7);
    EXPECT_EQ(view->alpha(), 0.5f);
    EXPECT_EQ(view->autoresizingMask(), unsigned(AutoresizingMask::FlexibleWidth));
    set(*view, "backgroundColor", Object::null());
    // Null is a legal value for this key and clears the colour, instead of being refused as a
    // wrong type.
    EXPECT_EQ(view->backgroundColor(), std::nullopt);

    auto label = make<Label>("UILabel");
    set(*label, "text", "Now playing");
    set(*label, "font", Dictionary{{"name", "Avenir-Bold"}, {"size", Number::withInt(20)}});
    set(*label, "textColor", "#FF000080");
    set(*label, "numberOfLines", Number::withInt(0));
    set(*label, "textAlignment", Number::withInt(1));
    EXPECT_EQ(label->text(), "Now playing");
    // The font name is taken apart at the hyphen: "Avenir-Bold" becomes the family "Avenir" with
    // the weight Bold.
    EXPECT_EQ(label->font(), (Font{"Avenir", 20, FontWeight::Bold}));
    // With eight hex digits the last pair is the alpha: 80 is 128, hence 128 / 255.
    EXPECT_EQ(label->textColor(), (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->textAlignment(), TextAlignment::Center);
    set(*label, "font", Number::withInt(13));
    // A bare number stands for the system font at that size.
    EXPECT_EQ(label->font(), Font::systemFontOfSize(13));

    auto button = make<Button>("UIButton");
    set(*button, "title", "Play");
    set(*button, "titleColor",
        Dictionary{{"red", Number::withInt(0)}, {"green", Number::withInt(1)}, {"blue", Number::withInt(0)}});
    // The title was set through one key without a state, and the Highlighted state shows it as
    // well.
    EXPECT_EQ(button->titleForState(ControlState::Highlighted), "Play");
    EXPECT_EQ(button->titleColorForState(ControlState::Normal), Color::withRGBA(0, 1, 0));

    auto field = make<TextField>("UITextField");
    set(*field, "placeholder", "Station");
    set(*field, "leftViewMode", Number::withInt(3));
    EXPECT_EQ(field->placeholder(), "Station");
    EXPECT_EQ(field->leftViewMode(), TextFieldViewMode::Always);
    auto padding = View::create({0, 0, 8, 0});
    // A view is handed over as an object, not as a converted value, so it goes through
    // `setObjectForKey`; the getter must then return that very view.
    EXPECT_EQ(ClassRegistry::shared().setObjectForKey(*field, "leftView", padding), nullptr);
    EXPECT_EQ(field->leftView(), padding);

    auto text = make<TextView>("UITextView");
    set(*text, "editable", Number::withBool(false));
    set(*text, "textContainerInset", Dictionary{{"top", Number::withInt(4)}});
    EXPECT_FALSE(text->isEditable());
    // Sides missing from the map count as zero. Points are stricter: a map without "y" gives no
    // point at all.
    EXPECT_EQ(text->textContainerInset(), (graphics::EdgeInsets{4, 0, 0, 0}));
    // A text view has no font until one is set, whereas a label starts with a system font.
    EXPECT_EQ(text->font(), std::nullopt);
}

TEST_F(UIKitClassesTest, BadValuesAreErrorsNamingTheKey) {
    auto label = make<Label>("UILabel");
    // One value for each way to miss a colour: digits that are not hex, a colour word, a bare
    // number, and a map without green and blue.
    const Object bad[] = {Object("#GG0000"), Object("red"), Object(Number::withInt(3)),
                          Object(Dictionary{{"red", Number::withInt(1)}})};
    for (const Object& value : bad) {
        foundation::ErrorPtr error = ClassRegistry::shared().setValueForKey(*label, "textColor", value);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), foundation::kWrongValueType);
        // The message carries the runtime class name, "UILabel", and not the C++ type.
        EXPECT_EQ(error->localizedDescription(), "wrong value type for key \"textColor\" of class UILabel");
    }
    // The label still has the colour it started with, so a refused value changes nothing.
    EXPECT_EQ(label->textColor(), Color::black());
    // A value of the right shape can still be refused for its content: a negative size here, an
    // empty font name next. The frame after them fails for its length, one number instead of four.
    EXPECT_NE(
        ClassRegistry::shared().setValueForKey(*label, "font", Dictionary{{"size", Number::withInt(-1)}}),
        nullptr);
    EXPECT_NE(ClassRegistry::shared().setValueForKey(*label, "font", Dictionary{{"name", ""}}), nullptr);
    EXPECT_NE(ClassRegistry::shared().setValueForKey(*label, "frame", Array{Number::withInt(1)}), nullptr);
}

TEST_F(UIKitClassesTest, ImagesByResourceName) {
    const graphics::ImagePtr bars = imageNamed("NowPlayingBars-0");
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->scale(), 2);
    // Asking again gives the same image object, with or without the extension. `nameOfImage`
    // relies on no extension either: it returns the bare name.
    EXPECT_EQ(imageNamed("NowPlayingBars-0"), bars);
    EXPECT_EQ(imageNamed("NowPlayingBars-0.png"), bars);
    EXPECT_EQ(nameOfImage(bars), "NowPlayingBars-0");
    EXPECT_EQ(imageNamed("no-such-image"), nullptr);
    // A name that climbs through a parent directory finds nothing, just like an unknown or an
    // empty one.
    EXPECT_EQ(imageNamed("../resources/NowPlayingBars-0"), nullptr);
    EXPECT_EQ(imageNamed(""), nullptr);

    auto view = make<ImageView>("UIImageView");
    set(*view, "image", "NowPlayingBars-0");
    EXPECT_EQ(view->image(), bars);
    // Reading the key gives back the resource name, not the image, so the value can be written
    // again as it was read.
    EXPECT_EQ(ClassRegistry::shared().valueForKey(*view, "image"), Object("NowPlayingBars-0"));
    set(*view, "highlightedImage", "no-such-image");
    // `set` has already checked that no error came back: an unknown image name leaves the view
    // without that image, unlike a malformed colour, which is an error.
    EXPECT_EQ(view->highlightedImage(), nullptr);
    set(*view, "image", Object::null());
    EXPECT_EQ(view->image(), nullptr);
}

TEST(UIValueConversionsTest, GeometryFromListsAndMaps) {
    EXPECT_EQ(pointFromObject(Array{Number::withInt(1), Number::withDouble(2.5)}),
              (graphics::Point{1, 2.5f}));
    EXPECT_EQ(pointFromObject(Dictionary{{"x", Number::withInt(3)}, {"y", Number::withInt(4)}}),
              (graphics::Point{3, 4}));
    EXPECT_EQ(sizeFromObject(Dictionary{{"width", Number::withInt(3)}, {"height", Number::withInt(4)}}),
              (graphics::Size{3, 4}));
    EXPECT_EQ(rectFromObject(objectFromRect({1, 2, 3, 4})), (graphics::Rect{1, 2, 3, 4}));
    // One missing coordinate voids the whole point; no zero is filled in.
    EXPECT_EQ(pointFromObject(Dictionary{{"x", Number::withInt(3)}}), std::nullopt);
    // Text that looks like a number is not converted.
    EXPECT_EQ(pointFromObject(Array{Number::withInt(1), Object("2")}), std::nullopt);
    EXPECT_EQ(colorFromObject(objectFromColor({0.25f, 0.5f, 0.75f, 1})), (Color{0.25f, 0.5f, 0.75f, 1}));
    // Each pair of digits is divided by 255: 33 is 51, giving 0.2. Without a fourth pair the alpha
    // is 1.
    EXPECT_EQ(colorFromObject(Object("#336699")), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(fontFromObject(objectFromFont(Font::boldSystemFontOfSize(15))), Font::boldSystemFontOfSize(15));
}

// `fontName` and `fontWithName` must be inverses, because a font travels as its name and size.
TEST(FontTest, NamesRoundTripThroughFontWithName) {
    const Font bold = Font::boldSystemFontOfSize(15);
    EXPECT_EQ(bold.fontName(), "System-Bold");
    EXPECT_EQ(Font::fontWithName(bold.fontName(), bold.pointSize), bold);
    EXPECT_EQ(Font::fontWithName("Helvetica Neue", 12), (Font{"Helvetica Neue", 12, FontWeight::Regular}));
    // "Wide" is no known weight, so the hyphen and what follows it remain part of the family name.
    EXPECT_EQ(Font::fontWithName("Foo-Wide", 12), (Font{"Foo-Wide", 12, FontWeight::Regular}));
    EXPECT_EQ(Font::fontWithName("", 12), std::nullopt);
    EXPECT_EQ(Font::fontWithName("Avenir", 0), std::nullopt);
}

TEST(FontTest, ItalicFacesRoundTripThroughTheirNames) {
    // Each row is checked in both directions: the font must produce the name, and the name must
    // produce the font. The size in the table has to match the 12 passed to `fontWithName`.
    struct Case {
        const char* name;
        Font font;
    };
    const Case cases[] = {
        {"Avenir-Italic", {"Avenir", 12, FontWeight::Regular, true}},
        {"Avenir-BoldItalic", {"Avenir", 12, FontWeight::Bold, true}},
        {"Avenir-LightItalic", {"Avenir", 12, FontWeight::Light, true}},
        {"Helvetica Neue-SemiboldItalic", {"Helvetica Neue", 12, FontWeight::Semibold, true}},
        {"Avenir-Bold", {"Avenir", 12, FontWeight::Bold, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.font.fontName(), c.name);
        EXPECT_EQ(Font::fontWithName(c.name, 12), c.font) << c.name;
    }
    // Read back, though never written: the regular weight named outright.
    EXPECT_EQ(Font::fontWithName("Avenir-RegularItalic", 12),
              (Font{"Avenir", 12, FontWeight::Regular, true}));
    // Suffixes that name no face stay in the family, upright.
    for (const char* name : {"Foo-WideItalic", "Foo-Italics", "-Italic"}) {
        // In "Foo-WideItalic" the part before "Italic" is no weight, "Italics" is no exact match,
        // and "-Italic" would leave an empty family. In each case the whole string becomes the
        // family.
        EXPECT_EQ(Font::fontWithName(name, 12), (Font{name, 12, FontWeight::Regular, false})) << name;
    }
    // Changing the size must keep the italic flag.
    EXPECT_TRUE(Font::fontWithName("Avenir-Italic", 12)->fontWithSize(20).italic);
}

} // namespace
} // namespace ui
