/*
 * Checks drawn and measured text without reference images, since glyph shapes depend on the
 * installed fonts. Tests lay out a label, button or text view in a small white root, take a
 * snapshot and count dark, grey or coloured pixels in regions where text must or must not appear.
 * Measurement is tied to drawing by comparing sizes, and by comparing a label cut to its measured
 * width with a roomy one. The text measurer is global state, installed and cleared by the fixture.
 */
#include "platform/render/TextPainter.h"

#include "platform/render/Snapshot.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextMeasurement.h"
#include "platform/ui/views/TextView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using graphics::Color;
using graphics::Rect;

bool isDark(Color color) {
    // The alpha test keeps clear pixels out, since their colour channels can be zero as well.
    return color.alpha > 0.5f && color.red < 0.5f && color.green < 0.5f && color.blue < 0.5f;
}

bool isGrey(Color color) {
    // The upper limit leaves out the white background, and nearly equal red and blue leave out
    // tinted pixels.
    return color.red > 0.4f && color.red < 0.95f && std::abs(color.red - color.blue) < 0.05f;
}

/// Pixels inside `rect` (pixels of the image) matching `test`.
template <typename Test> int countPixels(const graphics::Image& image, const Rect& rect, Test test) {
    int count = 0;
    // The edges are truncated to whole pixels and the far ones excluded, so {0, 55, 200, 45}
    // covers rows 55 to 99. The rectangle has to lie within the image.
    for (int y = static_cast<int>(rect.minY()); y < static_cast<int>(rect.maxY()); ++y) {
        for (int x = static_cast<int>(rect.minX()); x < static_cast<int>(rect.maxX()); ++x) {
            count += test(image.colorAt(x, y)) ? 1 : 0;
        }
    }
    return count;
}

class TextPainterTest : public ::testing::Test {
protected:
    TextPainterTest() : root(ui::View::create({0, 0, 200, 100})) {
        // Must come before a test asks a view for its size, as sizeThatFits and measureText are
        // expected to give the text painter's sizes.
        render::TextPainter::installTextMeasurer();
        root->setBackgroundColor(Color::white());
    }
    // Clears the global measurer so that it does not carry over into tests outside this fixture.
    ~TextPainterTest() override { ui::setTextMeasurer({}); }

    std::shared_ptr<ui::Label> addLabel(const Rect& frame, const std::string& text) {
        auto label = ui::Label::create(frame);
        label->setText(text);
        label->setFont(ui::Font::systemFontOfSize(24));
        root->addSubview(label);
        return label;
    }

    graphics::ImagePtr snapshot() {
        // Finishes pending layout first, so that subviews are in place when the tree is painted.
        root->layoutIfNeeded();
        return render::Snapshot::ofView(*root);
    }

    ui::ViewPtr root;
};

TEST_F(TextPainterTest, LabelTextIsDrawnInsideItsFrame) {
    const Rect frame{10, 10, 150, 40};
    addLabel(frame, "Über");
    const auto image = snapshot();
    ASSERT_TRUE(image);
    EXPECT_GT(countPixels(*image, frame, isDark), 40);
    EXPECT_EQ(countPixels(*image, {0, 55, 200, 45}, isDark), 0);
}

TEST_F(TextPainterTest, AlignmentPlacesTheTextInTheLabel) {
    struct Case {
        ui::TextAlignment alignment;
        float expectedCentre;
    };
    // The label spans x 10 to 190. A word about 40 points wide is then centred near 10 + 20 = 30
    // at the left, 100 in the middle and 190 - 20 = 170 at the right. Natural alignment has to
    // match left for this text.
    for (const Case& c : {Case{ui::TextAlignment::Left, 30}, Case{ui::TextAlignment::Natural, 30},
                          Case{ui::TextAlignment::Center, 100}, Case{ui::TextAlignment::Right, 170}}) {
        root = ui::View::create({0, 0, 200, 40});
        root->setBackgroundColor(Color::white());
        addLabel({10, 0, 180, 40}, "Jazz")->setTextAlignment(c.alignment);
        const auto image = snapshot();
        float sum = 0;
        int count = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (isDark(image->colorAt(x, y))) {
                    // The mean x of the dark pixels stands for the centre of the text, and the
                    // margin of 12 allows for differences between fonts.
                    sum += static_cast<float>(x);
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 0);
        EXPECT_NEAR(sum / static_cast<float>(count), c.expectedCentre, 12) << static_cast<int>(c.alignment);
    }
}

TEST_F(TextPainterTest, NonASCIITextHasAGlyphForEveryCharacter) {
    for (const char* text : {"Über", "Straße", "ÄÖÜäöü", "Ça va — très bien", "Ελληνικά", "Русский"}) {
        EXPECT_EQ(render::TextPainter::unknownGlyphCount(text, ui::Font::systemFontOfSize(17)), 0) << text;
    }
}

TEST_F(TextPainterTest, TruncatedTextStaysInsideTheLabel) {
    const Rect frame{10, 10, 80, 40};
    addLabel(frame, "A rather long station name that cannot fit");
    const auto image = snapshot();
    EXPECT_GT(countPixels(*image, frame, isDark), 40);
    // The label ends at x = 90. Starting one pixel further on leaves room for a smoothed edge.
    EXPECT_EQ(countPixels(*image, {frame.maxX() + 1, 0, 100, 100}, isDark), 0);
}

TEST_F(TextPainterTest, LabelSizeThatFitsIsTheLaidOutSize) {
    auto label = addLabel({0, 0, 0, 0}, "Über");
    // A width of zero means no limit here, not an empty space: the result must still be wider than
    // 30.
    const graphics::Size one = label->sizeThatFits({0, 0});
    EXPECT_EQ(one, render::TextPainter::measure("Über", {.font = label->font(), .numberOfLines = 1}, 0));
    EXPECT_GT(one.width, 30);
    EXPECT_GE(one.height, 24);
    EXPECT_LE(one.height, 32);

    label->setText("Über Über Über Über Über Über Über Über");
    const graphics::Size capped = label->sizeThatFits({100, 0});
    EXPECT_LE(capped.width, 100);
    // The label keeps to one line until told otherwise, so the longer text is held to the given
    // width and gains no height.
    EXPECT_EQ(capped.height, one.height);
    label->setNumberOfLines(2);
    // Slightly less than 2, because the height of two lines need not be exactly twice that of one.
    EXPECT_GT(label->sizeThatFits({100, 0}).height, 1.8f * one.height);
    // Zero lifts the line limit. Exceeding 3.5 line heights then takes at least four lines, so the
    // text must have wrapped beyond the earlier two.
    label->setNumberOfLines(0);
    EXPECT_GT(label->sizeThatFits({100, 0}).height, 3.5f * one.height);
}

TEST_F(TextPainterTest, LineSpacingAddsToEveryGapBetweenLines) {
    const ui::Font font = ui::Font::systemFontOfSize(17);
    const std::string text = "eins\nzwei\ndrei";
    const graphics::Size plain = ui::measureText({text, font, 0, 0, 0});
    const graphics::Size spaced = ui::measureText({text, font, 0, 0, 10});
    // Three lines have two gaps, so 2 * 10 = 20; extra space after the last line would give 30.
    EXPECT_NEAR(spaced.height - plain.height, 20, 1);
    EXPECT_EQ(spaced.width, plain.width);
}

// A label sized to fit must show its whole text, with no ellipsis, at every scale: the measured width is
// the drawn width.
TEST_F(TextPainterTest, ALabelSizedToFitShowsItsWholeText) {
    for (const float scale : {1.0f, 2.0f}) {
        for (const char* text : {"Über", "Radio Bremen Eins", "WWWWWWWW", "ill-fitting"}) {
            // Renders the same text in a label of the measured width or in one of 300 points. The
            // root has the same size both times, so the images can be compared pixel by pixel, and
            // an ellipsis or a clipped glyph in the narrow label shows up as a difference.
            const auto image = [&](bool fitted) {
                root = ui::View::create({0, 0, 300, 40});
                root->setBackgroundColor(Color::white());
                auto label = addLabel({0, 0, 300, 40}, text);
                if (fitted) {
                    label->setFrame({0, 0, label->sizeThatFits({0, 0}).width, 40});
                }
                return render::Snapshot::ofView(*root, scale);
            };
            const auto fitted = image(true);
            const auto wide = image(false);
            ASSERT_TRUE(fitted && wide);
            int differing = 0;
            for (int y = 0; y < fitted->pixelHeight(); ++y) {
                for (int x = 0; x < fitted->pixelWidth(); ++x) {
                    differing += fitted->pixelAt(x, y) != wide->pixelAt(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0) << text << " at " << scale << "x";
        }
    }
}

TEST_F(TextPainterTest, TextKeptFromEarlierFramesPaintsAsItDidWhateverTheScaleOrTheText) {
    auto label = addLabel({10, 10, 180, 40}, "Groove Salad");
    // The lambda returns the pixels by value, so they outlive the temporary image they come from.
    const auto at = [&](float scale) { return render::Snapshot::ofView(*root, scale)->pixels(); };
    const auto once = at(1);
    const auto twice = at(2);
    // Repeating scale 1 after scale 2 would expose text prepared for one scale being reused at the
    // other.
    EXPECT_EQ(at(1), once);
    EXPECT_EQ(at(2), twice);
    label->setText("Drone Zone");
    // Guards the comparisons around it: if changing the text left the picture as it was, they
    // would pass without proving anything.
    EXPECT_NE(at(1), once);
    label->setText("Groove Salad");
    EXPECT_EQ(at(1), once);
}

TEST_F(TextPainterTest, AttributedColourOverridesTheLabelColour) {
    const Rect frame{10, 10, 150, 40};
    auto label = addLabel(frame, "");
    ui::AttributedString text("Rot");
    ui::TextAttributes red;
    red.foregroundColor = Color::withRGBA(1, 0, 0);
    // The range covers all three letters, so no glyph may keep the label's own colour; the count
    // of dark pixels below relies on that.
    text.addAttributes(red, {0, 3});
    label->setAttributedText(text);
    const auto image = snapshot();
    EXPECT_GT(countPixels(*image, frame, [](Color c) { return c.red > 0.8f && c.green < 0.3f; }), 20);
    EXPECT_EQ(countPixels(*image, frame, isDark), 0);
}

TEST_F(TextPainterTest, ButtonTitleIsDrawn) {
    auto button = ui::Button::create({20, 20, 120, 44});
    button->setTitle("Abspielen", 0);
    // Black is set explicitly because isDark would not find a title in a lighter colour.
    button->setTitleColor(Color::black(), 0);
    root->addSubview(button);
    const auto image = snapshot();
    EXPECT_GT(countPixels(*image, {20, 20, 120, 44}, isDark), 20);
}

TEST_F(TextPainterTest, TextFieldShowsItsPlaceholderUntilItHasText) {
    auto field = ui::TextField::create({10, 10, 180, 40});
    field->setPlaceholder("Suchen");
    root->addSubview(field);
    auto image = snapshot();
    EXPECT_GT(countPixels(*image, {10, 10, 180, 40}, isGrey), 20);
    // The placeholder must be lighter than real text; this is what tells the two states apart.
    EXPECT_EQ(countPixels(*image, {10, 10, 180, 40}, isDark), 0);

    field->setText("Jazz");
    image = snapshot();
    EXPECT_GT(countPixels(*image, {10, 10, 180, 40}, isDark), 20);
}

TEST_F(TextPainterTest, TextViewWrapsItsTextFromTheTop) {
    auto view = ui::TextView::create({0, 0, 200, 100});
    view->setText("Eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf");
    root->addSubview(view);
    const auto image = snapshot();
    // Dark pixels in the top 30 rows show that the text starts at the top instead of being centred
    // in the 100-point view. Those in rows 30 to 49 show that it went on to a further line.
    EXPECT_GT(countPixels(*image, {0, 0, 200, 30}, isDark), 20);
    EXPECT_GT(countPixels(*image, {0, 30, 200, 20}, isDark), 20);
}

} // namespace
