/*
 * Feeds HTML strings to attributedTextFromHTML and checks the plain text first, then the font and
 * colour at single character positions. Malformed markup has to give readable text, and only a
 * document above kMaxHTMLBytes is expected to give no result. Style checks depend on the exact
 * resulting string, because they address characters by index.
 */
#include "styled/AttributedTextFromHTML.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using graphics::Color;

struct TextCase {
    const char* html;
    const char* text;
};

TEST(AttributedTextFromHTMLTest, TextWithBreaksEntitiesAndUnknownTags) {
    // Runs of white space shrink to one space and vanish at both ends. A closing p adds a line
    // break, so two paragraphs give two. Decimal 233 and hex E9 are the same character, code point
    // 0 becomes U+FFFD, and entities that cannot be decoded stay as typed.
    const std::vector<TextCase> cases{
        {"", ""},
        {"plain", "plain"},
        {"  many \n\t spaces  here ", "many spaces here"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<p>one</p><p>two</p>", "one\ntwo\n"},
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#233;&#xE9;&#x1F600;", "\u00E9\u00E9\U0001F600"},
        {"&bogus; &amp &#xZZ; &#0;", "&bogus; &amp &#xZZ; \uFFFD"},
        {"<blink>kept</blink> <custom a=1>text</custom>", "kept text"},
        {"<b>never <i>closed", "never closed"},
        {"</b>stray end</i>", "stray end"},
        {"a < b and c<", "a < b and c<"},
        {"<!-- note --><!DOCTYPE html>x", "x"},
        {"<head><title>T</title><style>p{}</style></head><script>alert(1)</script>body", "body"},
        {"<!-- never closed", ""},
    };
    for (const TextCase& c : cases) {
        const auto result = styled::attributedTextFromHTML(c.html);
        // Holds for the empty document too: it gives a result with an empty string, not a missing
        // one.
        ASSERT_TRUE(result) << c.html;
        EXPECT_EQ(result->string(), c.text) << c.html;
    }
}

TEST(AttributedTextFromHTMLTest, NestedStylesApplyToTheirTextOnly) {
    const auto result = styled::attributedTextFromHTML(
        "n<b>b<font color=\"#FF0000\" size=5 face='Avenir, Arial'>r</font>b</b>n");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->string(), "nbrbn");
    // In "nbrbn" index 0 is plain, 1 bold, 2 inside the font tag, 3 bold again and 4 plain, so 3
    // and 4 show that each end tag restores the style around it.
    const auto at = [&](std::size_t i) { return result->attributesAtIndex(i); };
    EXPECT_EQ(at(0).font->weight, ui::FontWeight::Regular);
    EXPECT_EQ(at(0).foregroundColor, Color::black());
    EXPECT_EQ(at(1).font->weight, ui::FontWeight::Bold);
    EXPECT_EQ(at(2).font->weight, ui::FontWeight::Bold);
    EXPECT_EQ(at(2).font->familyName, "Avenir");
    // The size attribute is a step, not points: 5 stands for 24 points here. Of the listed faces
    // the first, Avenir, is taken.
    EXPECT_EQ(at(2).font->pointSize, 24);
    EXPECT_EQ(at(2).foregroundColor, Color::withRGBA(1, 0, 0, 1));
    EXPECT_EQ(at(3).foregroundColor, Color::black());
    EXPECT_EQ(at(3).font->weight, ui::FontWeight::Bold);
    EXPECT_EQ(at(4).font->weight, ui::FontWeight::Regular);
    EXPECT_FALSE(at(2).font->italic);
    const auto slanted = styled::attributedTextFromHTML("u<i>i<b>bi</b></i><em>e</em>u");
    ASSERT_TRUE(slanted);
    ASSERT_EQ(slanted->string(), "uibieu");
    const auto face = [&](std::size_t i) { return *slanted->attributesAtIndex(i).font; };
    EXPECT_FALSE(face(0).italic);
    EXPECT_TRUE(face(1).italic);
    EXPECT_EQ(face(2).weight, ui::FontWeight::Bold);
    EXPECT_TRUE(face(2).italic);
    EXPECT_TRUE(face(4).italic);
    EXPECT_FALSE(face(5).italic);
    // An end tag closes what was opened inside it too.
    const auto crossed = styled::attributedTextFromHTML("<b>x<font color=red>y</b>z");
    // Index 2 is the z of "xyz": the end of b has dropped the still open font tag, and its red, as
    // well.
    EXPECT_EQ(crossed->attributesAtIndex(2).foregroundColor, Color::black());
    EXPECT_EQ(crossed->attributesAtIndex(2).font->weight, ui::FontWeight::Regular);
}

TEST(AttributedTextFromHTMLTest, AbsurdInputIsRefusedOrFlattenedNeverACrash) {
    EXPECT_FALSE(styled::attributedTextFromHTML(std::string(styled::kMaxHTMLBytes + 1, 'a')));
    // The largest documents of characters that open nothing come back as they are.
    for (const char c : {'<', '&'}) {
        // Exactly the limit is accepted, while one byte more was refused above. No character here
        // is ever completed to a tag or entity, so all of them have to come back as text.
        const std::string run(styled::kMaxHTMLBytes, c);
        const auto text = styled::attributedTextFromHTML(run);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->string(), run);
    }
    std::string deep;
    // The tags take 30000 bytes, so kMaxHTMLBytes has to stay above that or the document would be
    // refused before its nesting matters.
    for (int i = 0; i < 10000; ++i)
        deep += "<b>";
    deep += "deep";
    const auto result = styled::attributedTextFromHTML(deep);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->string(), "deep");
    EXPECT_EQ(result->attributesAtIndex(0).font->weight, ui::FontWeight::Bold);
}

} // namespace
