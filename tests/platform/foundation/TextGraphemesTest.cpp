/*
 * Checks, on UTF-8 text, how many user-perceived characters a string has and at which byte the
 * last one starts. Both tests run tables of sequences in which several code points form one
 * character.
 */
#include "platform/foundation/TextGraphemes.h"

#include <gtest/gtest.h>

using foundation::graphemeClusterCount;
using foundation::lastGraphemeClusterStart;

TEST(TextGraphemes, CountsUserPerceivedCharacters) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t count;
    };
    // Clusters are counted, not bytes or code points: the two combining marks join the e of
    // "cafe", and "a\r\nb" gives 3 because CR and LF stay together.
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "Radio", 5},
        {"precomposed", "caf\xC3\xA9", 4},
        {"combining marks", "cafe\xCC\x81\xCC\xA3", 4},
        {"flag", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 1},
        {"two flags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
        {"zwj family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
        {"skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},
        {"crlf", "a\r\nb", 3},
        {"hangul jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graphemeClusterCount(c.text), c.count) << c.name;
}

TEST(TextGraphemes, TheLastCharacterStartsWhereABackspaceCuts) {
    struct Case {
        const char* name;
        std::string_view text;
        // A byte offset. Each flag is two code points of four bytes, so the second of two flags
        // starts at 8.
        std::size_t start;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "Radio", 4},
        {"precomposed", "caf\xC3\xA9", 3},
        {"combining marks", "cafe\xCC\x81\xCC\xA3", 3},
        {"two flags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 8},
        {"zwj family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 0},
        {"crlf", "a\r\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastGraphemeClusterStart(c.text), c.start) << c.name;
}
