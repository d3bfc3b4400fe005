/*
 * Checks lenient conversion from text to booleans and numbers, where unusable input gives false or
 * 0 instead of an error.
 */
#include "platform/foundation/StringConversions.h"

#include <gtest/gtest.h>
#include <limits>

using foundation::StringConversions;

TEST(StringConversions, BoolValue) {
    struct Case {
        const char* text;
        bool value;
    };
    // Blanks, one sign and leading zeros are passed over, then a single character decides: Y, T or
    // 1 to 9 means true. So "0001" is true, but "0.5" stops at the dot and "--1" at its second
    // sign.
    const Case cases[] = {
        {"YES", true}, {"yes", true},  {"true", true}, {"T", true},      {"1", true},
        {"9", true},   {"0001", true}, {"  -7", true}, {"+y", true},     {"\n t", true},
        {"0", false},  {"", false},    {"NO", false},  {"false", false}, {"000", false},
        {"-0", false}, {"x1", false},  {"  ", false},  {"0.5", false},   {"--1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringConversions::boolValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(StringConversions, NumberValues) {
    struct Case {
        const char* text;
        double doubleValue;
        std::int32_t intValue;
    };
    // The integer is parsed separately, not cut down from the double: "1e3" gives 1000 but 1.
    // Trailing text is ignored and out-of-range values clamp.
    const Case cases[] = {
        {"3.9", 3.9, 3},
        {"  -12.5kg", -12.5, -12},
        {"1e3", 1000, 1},
        {"abc", 0, 0},
        {"", 0, 0},
        {"+4", 4, 4},
        {".25", 0.25, 0},
        {"99999999999", 99999999999.0, 2147483647},
        {"-99999999999", -99999999999.0, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringConversions::doubleValue(c.text), c.doubleValue) << c.text;
        EXPECT_EQ(StringConversions::intValue(c.text), c.intValue) << c.text;
    }
    EXPECT_EQ(StringConversions::longLongValue("-9223372036854775808"),
              std::numeric_limits<std::int64_t>::min());
    // One above the largest 64-bit value, so it clamps; the minimum before it fits exactly.
    EXPECT_EQ(StringConversions::longLongValue("9223372036854775808"),
              std::numeric_limits<std::int64_t>::max());
}
