/*
 * Checks what the styled label, text field and text views do to their text, padding and size when
 * a property is assigned. Line height and placeholder colour act on the text present at that
 * moment, so most tests set the text first and then read the attributed result back; others leave
 * something out and expect the value to be stored without effect. Line height results go through
 * one shared helper that knows the exact layout of attribute runs. The auto-sizing view is driven
 * through real layout passes, including one made by the main run loop. Class registration is
 * exercised by creating controls by name.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ClassRegistry.h"
#include "styled/AutoTextView.h"
#include "styled/StyledControlClasses.h"
#include "styled/StyledLabel.h"
#include "styled/StyledTextField.h"
#include "styled/StyledTextView.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using foundation::ClassRegistry;
using foundation::Number;
using graphics::Color;
using ui::AttributedString;
using ui::TextAttributes;

const Color kRed = Color::withRGBA(1, 0, 0, 1);

// The paragraph style and the font, each over the whole text.
void expectLineHeightStyled(const AttributedString& text, const std::string& plain, float spacing,
                            const ui::Font& font) {
    EXPECT_EQ(text.string(), plain);
    // Fatal because the lines below index both runs. It returns from this helper only, so the
    // calling test carries on. The order is part of the check: paragraph style first, font second,
    // each over the full range.
    ASSERT_EQ(text.runs().size(), 2u);
    // Ranges count UTF-16 units rather than bytes, so the length is converted; for "two" the range
    // is 0 with length 3.
    ui::TextRange whole{0, ui::utf16Length(plain)};
    EXPECT_EQ(text.runs()[0].range, whole);
    ASSERT_TRUE(text.runs()[0].attributes.paragraphStyle);
    EXPECT_EQ(text.runs()[0].attributes.paragraphStyle->lineSpacing, spacing);
    EXPECT_EQ(text.runs()[1].range, whole);
    EXPECT_EQ(text.runs()[1].attributes.font, font);
}

TEST(StyledLabelTest, LineHeightStylesTheWholeTextInTheLabelsFont) {
    auto label = styled::StyledLabel::create();
    // A named font rather than a default one, so the font run can match only if it was taken from
    // the label.
    label->setFont(*ui::Font::fontWithName("Avenir-Bold", 15));
    label->setNumberOfLines(0);
    label->setText("first line\nsecond line");
    label->setLineHeight(10);
    ASSERT_TRUE(label->attributedText());
    expectLineHeightStyled(*label->attributedText(), "first line\nsecond line", 10, label->font());
}

TEST(StyledLabelTest, WithoutTextOnlyTheValueIsStored) {
    auto label = styled::StyledLabel::create();
    label->setLineHeight(4);
    EXPECT_EQ(label->lineHeight(), 4);
    // With nothing to style, no attributed string is created, not even an empty one.
    EXPECT_FALSE(label->attributedText());
    EXPECT_FALSE(label->text());
}

TEST(StyledLabelTest, PlainTextAssignedLaterIsNotRestyled) {
    auto label = styled::StyledLabel::create();
    label->setText("one");
    label->setLineHeight(3);
    label->setText("two");
    EXPECT_FALSE(label->attributedText());
    // The same 3 as before, yet it styles the new text. The setter must not skip equal values,
    // because assigning it again is how text set later gets its spacing.
    label->setLineHeight(3);
    expectLineHeightStyled(*label->attributedText(), "two", 3, label->font());
}

// A new text view has no font, and styling needs one for its font run, so the text stays plain
// even though it is there.
TEST(StyledTextViewTest, WithoutAFontOnlyTheValueIsStored) {
    auto view = styled::StyledTextView::create({0, 0, 100, 100}, nullptr);
    view->setText("text");
    view->setLineHeight(8);
    EXPECT_EQ(view->lineHeight(), 8);
    EXPECT_FALSE(view->attributedText());
}

TEST(StyledTextViewTest, LineHeightAndBorderApplyOnAssignment) {
    auto view = styled::StyledTextView::create({0, 0, 100, 100}, nullptr);
    // The default can be read back before anything has been applied.
    EXPECT_EQ(view->lineHeight(), 1.5f);
    view->setFont(ui::Font::systemFontOfSize(12));
    view->setText("text");
    view->setLineHeight(8);
    expectLineHeightStyled(*view->attributedText(), "text", 8, *view->font());
    view->setBorderWidth(1);
    EXPECT_EQ(view->layer()->borderWidth(), 1);
}

/// Counts the layouts the field is asked for.
class CountingTextField : public styled::StyledTextField {
public:
    void layoutSubviews() override {
        ++layouts;
        // The base still does its work, so counting does not change how the field behaves.
        StyledTextField::layoutSubviews();
    }
    int layouts = 0;
};

TEST(StyledTextFieldTest, NewFieldReadsItsDefaultsWithoutApplyingThem) {
    auto field = styled::StyledTextField::create();
    field->setText("typed");
    EXPECT_EQ(field->lineHeight(), 1.5f);
    EXPECT_EQ(field->placeholderColor(), Color::clear());
    EXPECT_EQ(field->sidePadding(), 0);
    EXPECT_FALSE(field->attributedText());
    EXPECT_FALSE(field->leftView());
    EXPECT_FALSE(field->rightView());
    // Never goes with the missing side views: reading a padding of 0 does not mean that a padding
    // of 0 was applied.
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Never);
}

TEST(StyledTextFieldTest, PlaceholderColorRestylesThePlaceholderAndLaysOut) {
    auto field = std::make_shared<CountingTextField>();
    field->setPlaceholder("Search");
    field->setPlaceholderColor(kRed);
    TextAttributes red;
    red.foregroundColor = kRed;
    EXPECT_EQ(field->attributedPlaceholder(), AttributedString("Search", red));
    // Read straight after the setter, without a run loop pass, so the layout happens inside the
    // call. The total of one also shows that setPlaceholder caused none.
    EXPECT_EQ(field->layouts, 1);
}

TEST(StyledTextFieldTest, PlaceholderColorWithoutPlaceholderOnlyStores) {
    auto field = std::make_shared<CountingTextField>();
    field->setPlaceholderColor(kRed);
    EXPECT_EQ(field->placeholderColor(), kRed);
    EXPECT_FALSE(field->attributedPlaceholder());
    // The layout belongs to restyling the placeholder, so storing the colour alone triggers none.
    EXPECT_EQ(field->layouts, 0);
}

TEST(StyledTextFieldTest, SidePaddingSharesOneViewAndLaterSidesReplaceOnlyTheirOwn) {
    auto field = styled::StyledTextField::create({0, 0, 200, 30});
    field->setSidePadding(10);
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftView(), field->rightView());
    // The shared view is a square of the padding, 10 by 10, whereas a single side gets a view of
    // zero height: 8 by 0 below.
    EXPECT_EQ(field->leftView()->frame(), (graphics::Rect{0, 0, 10, 10}));
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Always);
    EXPECT_EQ(field->rightViewMode(), ui::TextFieldViewMode::Always);

    // Kept so that identity can be compared after each change. Holding it also keeps the old view
    // alive, so a replacement cannot turn up at the same address.
    ui::ViewPtr right = field->rightView();
    field->setLeftPadding(8);
    EXPECT_EQ(field->leftView()->frame(), (graphics::Rect{0, 0, 8, 0}));
    EXPECT_EQ(field->rightView(), right);

    // Zero is applied like any other value: the shared view is replaced by an empty one and the
    // mode stays Always.
    field->setRightPadding(0);
    EXPECT_NE(field->rightView(), right);
    EXPECT_EQ(field->rightView()->frame(), (graphics::Rect{0, 0, 0, 0}));
    EXPECT_EQ(field->rightViewMode(), ui::TextFieldViewMode::Always);
}

TEST(StyledTextFieldTest, StoryboardAttributesReachTheField) {
    styled::registerStyledControlClasses();
    auto object = ClassRegistry::shared().create("StyledTextField");
    auto field = std::dynamic_pointer_cast<styled::StyledTextField>(object);
    ASSERT_TRUE(field);
    // Set before the keys, since lineHeight styles the text that is present when it is assigned.
    field->setText("hello");
    for (const char* key : {"leftPadding", "borderWidth", "lineHeight"})
        ASSERT_EQ(ClassRegistry::shared().setValueForKey(*field, key, Number::withFloat(6)), nullptr) << key;
    EXPECT_EQ(field->leftView()->frame().width(), 6);
    EXPECT_EQ(field->layer()->borderWidth(), 6);
    // No font was assigned here: unlike the text view, a new field already has one, so the line
    // height takes effect.
    expectLineHeightStyled(*field->attributedText(), "hello", 6, *field->font());
}

TEST(AutoTextViewTest, EmptyTextHasNoHeight) {
    auto view = styled::AutoTextView::create({0, 0, 120, 40}, nullptr);
    // The frame's height of 40 plays no part; its width of 120 is passed through.
    EXPECT_EQ(view->intrinsicContentSize(), (graphics::Size{120, 0}));
    EXPECT_EQ(view->contentInset(), (graphics::EdgeInsets{-4, -4, -4, -4}));
}

TEST(AutoTextViewTest, TextHasItsFittedHeightMeasuredBeforeTheInset) {
    auto view = styled::AutoTextView::create({0, 0, 120, 40}, nullptr);
    view->setText("several words that wrap over more than one line of a narrow view");
    // The height is left unbounded, so the width of 120 alone decides where the text wraps.
    float fitted = view->sizeThatFits({120, std::numeric_limits<float>::max()}).height;
    graphics::Size size = view->intrinsicContentSize();
    EXPECT_EQ(size.width, 120);
    EXPECT_EQ(size.height, fitted);
    EXPECT_GT(size.height, 0);
    EXPECT_EQ(view->contentInset(), (graphics::EdgeInsets{-4, -4, -4, -4}));
}

TEST(AutoTextViewTest, TheLayoutPassGrowsAndShrinksItWithItsText) {
    auto container = ui::View::create({0, 0, 200, 400});
    auto view = styled::AutoTextView::create({10, 20, 120, 40}, nullptr);
    container->addSubview(view);
    container->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (graphics::Rect{10, 20, 120, 0})) << "no text, no height";

    // The run loop's own layout pass follows a change of text.
    view->setText("one line");
    // No layout is requested here. The loop runs until the height turns positive, and after 5
    // seconds without that the test stops.
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return view->frame().height() > 0; }, 5));
    // The baseline for the steps below, taken from the same text that the second step assigns
    // again.
    const float oneLine = view->frame().height();

    struct Step {
        const char* text;
        bool taller;
    };
    const Step steps[] = {
        {"several words that wrap over more than one line of a narrow view, and then some more", true},
        {"one line", false},
    };
    // The long text comes first, so the return to one line has something to shrink from. Width and
    // text are then the same as for the baseline, which is why the heights can be compared
    // exactly.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        view->setText(step.text);
        container->layoutIfNeeded();
        EXPECT_EQ(view->frame().origin, (graphics::Point{10, 20}));
        EXPECT_EQ(view->frame().width(), 120);
        if (step.taller)
            EXPECT_GT(view->frame().height(), oneLine);
        else
            EXPECT_EQ(view->frame().height(), oneLine);
    }
    // Clearing the text brings the height back to 0, so an earlier height does not linger.
    view->setText("");
    container->layoutIfNeeded();
    EXPECT_EQ(view->frame().height(), 0);
}

TEST(StyledControlClassesTest, EveryClassIsMadeByName) {
    styled::registerStyledControlClasses();
    for (const char* name : {"StyledView", "StyledButton", "StyledImageView", "StyledLabel", "StyledTextView",
                             "StyledTextField", "AutoTextView"}) {
        foundation::ErrorPtr error;
        // The names are the strings a storyboard uses, so renaming a class in the registration
        // breaks this list. The message tells which name failed.
        EXPECT_TRUE(ClassRegistry::shared().create(name, &error)) << name;
    }
}

} // namespace
