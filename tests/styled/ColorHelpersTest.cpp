/*
 * Compares whole Color values to check three ways of building a colour: hex text, a packed integer
 * and separate components. The hex cases run from one table and also fix what the parser prints to
 * standard output, since malformed text gives black plus a message. The last test reaches the same
 * parser by selector name through the class registry, which has to be filled by
 * registerStyledControlClasses first.
 */
#include "styled/ColorHelpers.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "styled/StyledControlClasses.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace graphics {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Color;
// elsewhere failure messages would not pick it up.
void PrintTo(const Color& color, std::ostream* out) {
    *out << "(" << color.red << ", " << color.green << ", " << color.blue << ", " << color.alpha << ")";
}
} // namespace graphics

namespace {

using graphics::Color;

struct HexCase {
    const char* text;
    Color expected;
    // The exact standard output; an empty text demands that nothing at all is printed.
    const char* console;
};

class HexColorTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexColorTest, GivesTheChannelsAndTheConsoleText) {
    const HexCase& c = GetParam();
    // The capture ends before the first EXPECT, so a failure report cannot mix with the text being
    // compared.
    testing::internal::CaptureStdout();
    Color color = styled::initWithHex(c.text);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(color, c.expected);
    EXPECT_EQ(console, c.console);
}

// This message has no line break at its end, unlike the scan error in the table, and the
// comparison is exact.
const char* const kWrongLength =
    "Invalid RGB string, number of characters after '#' should be either 3, 4, 6 or 8";

// With four digits each one is a channel over 15, so #0F08 gives green 15/15 and alpha 8/15; with
// eight, pairs count over 255, so 80 gives alpha 128/255.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexColorTest,
    testing::Values(HexCase{"#FFF", Color::white(), ""}, HexCase{"FFF", Color::white(), ""},
                    HexCase{"#FFFFFF", Color::white(), ""}, HexCase{"FFFFFFFF", Color::white(), ""},
                    HexCase{"#ffffff", Color::white(), ""},
                    HexCase{"#0F08", Color::withRGBA(0, 1, 0, 8.0f / 15), ""},
                    HexCase{"#FF000080", Color::withRGBA(1, 0, 0, 128.0f / 255), ""},
                    HexCase{"#12345", Color::black(), kWrongLength},
                    HexCase{"", Color::black(), "Scan hex error\n"},
                    HexCase{"#", Color::black(), "Scan hex error\n"},
                    HexCase{"##FFF", Color::black(), "Scan hex error\n"},
                    // The scanner stops at G, yet all three characters choose the layout.
                    HexCase{"#12G", Color::withRGBA(0, 1.0f / 15, 2.0f / 15, 1), ""},
                    // The e and its combining accent are one character: three in all, though five bytes.
                    HexCase{"#12e\u0301", Color::withRGBA(1.0f / 15, 2.0f / 15, 14.0f / 15, 1), ""}));

TEST(ColorFromRGBValueTest, TakesTheLowThreeBytes) {
    EXPECT_EQ(styled::colorFromRGBValue(0x00FF8000), Color::withRGBA(1, 128.0f / 255, 0, 1));
    // Only the top byte is set, and it is ignored: the result is opaque black.
    EXPECT_EQ(styled::colorFromRGBValue(static_cast<std::int32_t>(0xFF000000)), Color::black());
    EXPECT_EQ(styled::colorFromRGBValue(0x7F0000FF), Color::withRGBA(0, 0, 1, 1));
}

TEST(ColorFromComponentsTest, PassesTheValuesUnchanged) {
    EXPECT_EQ(styled::colorFromComponents(0.25f, 0.5f, 0.75f, 0.1f),
              Color::withRGBA(0.25f, 0.5f, 0.75f, 0.1f));
}

TEST(ColorHelpersRuntimeTest, TheRuntimeMakesColoursFromHexAndKnowsTheImageTint) {
    styled::registerStyledControlClasses();
    auto& registry = foundation::ClassRegistry::shared();
    std::optional<foundation::Object> made = registry.performClassMethod("UIColor", "initWithHex:", "#0F08");
    ASSERT_TRUE(made);
    EXPECT_EQ(foundation::ValueConversion<Color>::fromObject(*made), Color::withRGBA(0, 1, 0, 8.0f / 15));

    foundation::ErrorPtr error;
    EXPECT_FALSE(
        registry.performClassMethod("UIColor", "initWithHex:", foundation::Number::withInteger(3), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), foundation::kWrongValueType);
    // The error variable still holds the previous failure, so this also shows that a new failure
    // replaces it.
    EXPECT_FALSE(registry.performClassMethod("UIColor", "initWithRGB:", "#FFF", &error));
    EXPECT_EQ(error->code(), foundation::kUnknownSelector);

    const foundation::ClassInfo* image = registry.classNamed("UIImage");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->findMethod("imageWithColor:"));
}

} // namespace
