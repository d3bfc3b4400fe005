/*
 * Drives a cursor-based text scanner through doubles and hex integers. Each row checks the result,
 * the value and where the cursor stops, because callers chain scans from that position. Leading
 * skipped characters, whitespace by default, are passed over before a value.
 */
#include "platform/foundation/Scanner.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using foundation::CharacterSet;
using foundation::Scanner;

TEST(Scanner, ScansDoubles) {
    struct Case {
        const char* text;
        bool scanned;
        double value;
        std::size_t location; // after the scan
        bool atEnd;
    };
    // The cursor stops after the longest valid number: "2e" ends at 1 because its exponent has no
    // digits, while "2E+2x" ends at 4. A failed scan leaves it at 0 even when blanks came first. "
    // " is still at its end, since isAtEnd looks past skippable characters.
    const Case cases[] = {
        {"  7  ", true, 7, 3, true},
        {"7 x", true, 7, 1, false},
        {"3.9", true, 3.9, 3, true},
        {"\n\t-1.5e3", true, -1500, 8, true},
        {"+.5", true, 0.5, 3, true},
        {"7.", true, 7, 2, true},
        {"2e", true, 2, 1, false},
        {"2E+2x", true, 200, 4, false},
        {"1e999", true, std::numeric_limits<double>::infinity(), 5, true},
        {"inf", false, 0, 0, false},
        {"nan", false, 0, 0, false},
        {" -", false, 0, 0, false},
        {".", false, 0, 0, false},
        {"", false, 0, 0, true},
        {"   ", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        Scanner scanner(c.text);
        double value = 0;
        EXPECT_EQ(scanner.scanDouble(&value), c.scanned) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(scanner.scanLocation(), c.location) << c.text;
        EXPECT_EQ(scanner.isAtEnd(), c.atEnd) << c.text;
    }
}

TEST(Scanner, ScansHex) {
    struct Case {
        const char* text;
        bool scanned;
        unsigned value;
        std::size_t location;
    };
    // "0xg" has no digit after its prefix, so only the 0 is read and the cursor rests on the x.
    // Nine digits overflow 32 bits: the value clamps to the maximum, yet all nine are consumed.
    const Case cases[] = {
        {"ff", true, 0xFF, 2},
        {"0x1A2b", true, 0x1A2B, 6},
        {" 0XABC ", true, 0xABC, 6},
        {"0xg", true, 0, 1},
        {"#fff", false, 0, 0},
        {"123456789", true, 0xFFFFFFFF, 9},
        {"ffffffff", true, 0xFFFFFFFF, 8},
    };
    for (const Case& c : cases) {
        Scanner scanner(c.text);
        unsigned value = 0;
        EXPECT_EQ(scanner.scanHexInt(&value), c.scanned) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(scanner.scanLocation(), c.location) << c.text;
    }
    Scanner wide("0xFFFFFFFFFF");
    unsigned long long value = 0;
    EXPECT_TRUE(wide.scanHexLongLong(&value));
    EXPECT_EQ(value, 0xFFFFFFFFFFull);
}

TEST(Scanner, LocationAndSkippedCharactersAreSettable) {
    Scanner scanner("#80ff00");
    unsigned value = 0;
    EXPECT_FALSE(scanner.scanHexInt(&value));
    scanner.setScanLocation(1);
    EXPECT_TRUE(scanner.scanHexInt(&value));
    EXPECT_EQ(value, 0x80FF00u);
    EXPECT_TRUE(scanner.isAtEnd());
    // Locations past the end clamp to the text length, here 7.
    scanner.setScanLocation(100);
    EXPECT_EQ(scanner.scanLocation(), 7u);

    Scanner hashes("##12");
    // Setting the characters replaces the default set, so both # signs are now skipped before the
    // digits.
    hashes.setCharactersToBeSkipped(CharacterSet::withCharacters("#"));
    EXPECT_TRUE(hashes.scanHexInt(&value));
    EXPECT_EQ(value, 0x12u);

    Scanner strict(" 5");
    // With an empty set the leading space is no longer skipped, so it blocks the scan and counts
    // as remaining text.
    strict.setCharactersToBeSkipped(CharacterSet());
    double number = 0;
    EXPECT_FALSE(strict.scanDouble(&number));
    EXPECT_FALSE(strict.isAtEnd());
}
