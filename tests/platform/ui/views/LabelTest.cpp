/*
 * Checks the text, defaults and fitting sizes of `Label` and `TextView`, and the UTF-16 ranges of
 * `AttributedString`. Sizes come from a built-in estimate that counts characters, unless a
 * measurer has been installed for the whole process. The expected numbers therefore hold only
 * while no measurer is left over from another test.
 */
#include "platform/ui/views/Label.h"

#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/TextMeasurement.h"
#include "platform/ui/views/TextView.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(LabelTest, PlainTextDropsAttributedStyling) {
    auto label = Label::create();
    EXPECT_EQ(label->text(), std::nullopt);
    EXPECT_EQ(label->font(), Font::systemFontOfSize(17));
    EXPECT_EQ(label->numberOfLines(), 1);

    AttributedString styled("two\nlines");
    TextAttributes spacing;
    spacing.paragraphStyle = ParagraphStyle{10};
    styled.addAttributes(spacing, {0, styled.length()});
    label->setAttributedText(styled);
    EXPECT_EQ(label->text(), "two\nlines");
    // The text has nine units, so index 8 is the last one and shows that the range reached the
    // end.
    EXPECT_EQ(label->attributedText()->attributesAtIndex(8).paragraphStyle->lineSpacing, 10);

    label->setText("plain");
    EXPECT_EQ(label->attributedText(), std::nullopt);
}

TEST(LabelTest, SizeThatFitsWrapsAtTheWidthAndHonoursTheLineLimit) {
    auto label = Label::create();
    label->setFont(Font::systemFontOfSize(10)); // 5 points a character, 12-point lines
    label->setText("abcdefghij");
    // A width of 0 means no limit: ten characters at 5 points fit on one line of 50.
    EXPECT_EQ(label->sizeThatFits({0, 0}), (graphics::Size{50, 12}));
    label->setNumberOfLines(0);
    // 20 points hold four characters, so the text breaks into 4 + 4 + 2: three lines of 12. A line
    // count of 0 lifts the limit; with 2 the height stops at 24.
    EXPECT_EQ(label->sizeThatFits({20, 0}), (graphics::Size{20, 36}));
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({20, 0}), (graphics::Size{20, 24}));
    label->setText("");
    // An empty label takes no space, while an empty text view keeps the height of a line.
    EXPECT_EQ(label->sizeThatFits({20, 0}), (graphics::Size{0, 0}));
}

TEST(LabelTest, AnInstalledMeasurerReplacesTheEstimate) {
    setTextMeasurer([](const TextMeasureRequest& request) {
        return graphics::Size{request.maxWidth, static_cast<float>(request.text.size())};
    });
    auto label = Label::create();
    label->setText("abc");
    EXPECT_EQ(label->sizeThatFits({99, 0}), (graphics::Size{99, 3}));
    // An empty function brings the estimate back; without this, later tests would measure with the
    // lambda above.
    setTextMeasurer({});
}

TEST(TextViewTest, EmptyTextIsOneLineHighPlusTheInsets) {
    auto view = TextView::create({0, 0, 100, 100});
    EXPECT_EQ(view->text(), "");
    // 15 for the one line and 16 for the top and bottom insets together.
    EXPECT_EQ(view->sizeThatFits({100, 1000}), (graphics::Size{100, 15 + 16}));
    view->setFont(Font::systemFontOfSize(10));
    view->setTextContainerInset({});
    view->setText("abcdefghij"); // 90 points wide at most: 18 characters a line
    EXPECT_EQ(view->sizeThatFits({100, 1000}).height, 12);
}

TEST(AttributedStringTest, LengthCountsUTF16Units) {
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("\xC3\xA9"), 1u);         // é
    EXPECT_EQ(utf16Length("\xF0\x9F\x8E\xB5"), 2u); // a musical note outside the basic plane
    EXPECT_EQ(utf16Length("\xF0\x9F"), 2u);         // cut off: byte by byte
    AttributedString text("abc");
    TextAttributes red;
    red.foregroundColor = graphics::Color::withRGBA(1, 0, 0);
    text.addAttributes(red, {2, 100});
    // The range asked for runs far past the end and is cut to the single unit left. Units before
    // it stay unstyled.
    EXPECT_EQ(text.runs().back().range, (TextRange{2, 1}));
    EXPECT_FALSE(text.attributesAtIndex(1).foregroundColor.has_value());
    EXPECT_TRUE(text.attributesAtIndex(2).foregroundColor.has_value());
}

} // namespace
} // namespace ui
