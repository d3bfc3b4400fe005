/*
 * Checks that title bytes of unknown encoding come out as clean UTF-8. decode keeps input that is
 * strictly valid UTF-8 and otherwise reads the whole title as Windows-1252; control characters are
 * removed in both cases.
 */
#include "platform/media/StreamTitle.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using media::StreamTitle;

struct DecodeCase {
    // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    // A std::string rather than a char pointer, so that a case can carry a NUL byte by giving its
    // length.
    std::string bytes;
    std::string expected;
};

class StreamTitleDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(StreamTitleDecodeTest, Decodes) {
    EXPECT_EQ(StreamTitle::decode(GetParam().bytes), GetParam().expected);
}

// The malformed sequences show the fallback byte by byte: in "ab\xe2\x82" the sequence lacks its
// third byte, so E2 becomes U+00E2 and 82 becomes U+201A.
INSTANTIATE_TEST_SUITE_P(
    Titles, StreamTitleDecodeTest,
    ::testing::Values(
        DecodeCase{"Empty", "", ""}, DecodeCase{"Ascii", "Artist - Title", "Artist - Title"},
        DecodeCase{"Utf8KeptAsItIs", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5",
                   "Caf\u00e9 \u20ac \U0001F3B5"},
        DecodeCase{"Latin1Letter", "Caf\xe9", "Caf\u00e9"},
        DecodeCase{"Latin1UpperHalf", "\xa0\xbf\xc4\xd6\xdc\xdf\xff",
                   "\u00a0\u00bf\u00c4\u00d6\u00dc\u00df\u00ff"},
        DecodeCase{"Windows1252Euro", "\x80", "\u20ac"},
        DecodeCase{"Windows1252Specials", "\x82\x84\x85\x8a\x8c\x91\x92\x93\x94\x96\x97\x99\x9f",
                   "\u201a\u201e\u2026\u0160\u0152\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178"},
        DecodeCase{"UndefinedBytesBecomeReplacement", "\x81\x8d\x8f\x90\x9d",
                   "\ufffd\ufffd\ufffd\ufffd\ufffd"},
        // One bad byte makes the whole title Windows-1252, also the part that looked like UTF-8.
        DecodeCase{"MixedIsWindows1252", "\xc3\xa9 \xe9", "\u00c3\u00a9 \u00e9"},
        DecodeCase{"TruncatedSequence", "ab\xe2\x82", "ab\u00e2\u201a"},
        DecodeCase{"OverlongSlash", "\xc0\xaf", "\u00c0\u00af"},
        DecodeCase{"EncodedSurrogate", "\xed\xa0\x80", "\u00ed\u00a0\u20ac"},
        DecodeCase{"AboveUnicode", "\xf4\x90\x80\x80", "\u00f4\ufffd\u20ac\u20ac"},
        DecodeCase{"TabsAndLineBreaksRemoved", "Artist\t-\tTitle\r\n", "Artist-Title"},
        DecodeCase{"OtherC0AndDeleteRemoved", std::string("A\x01\x1b[31m\x7f - B\x00", 13), "A[31m - B"},
        DecodeCase{"C1RemovedFromUTF8",
                   "A\xc2\x85 - \xc2\x9b"
                   "B\xc2\xa0",
                   "A - B\u00a0"},
        DecodeCase{"ControlsRemovedFromWindows1252", "Caf\xe9\n - T\x09", "Caf\u00e9 - T"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(StreamTitleTest, RecognisesStrictUTF8) {
    EXPECT_TRUE(StreamTitle::isValidUTF8("\xf4\x8f\xbf\xbf")); // U+10FFFF
    // The length of 3 keeps the NUL inside the string; NUL is valid UTF-8.
    EXPECT_TRUE(StreamTitle::isValidUTF8(std::string("a\0b", 3)));
    EXPECT_FALSE(StreamTitle::isValidUTF8("\xe0\x80\x80")); // overlong
    // F8 would start a five-byte form, which UTF-8 does not have.
    EXPECT_FALSE(StreamTitle::isValidUTF8("\xf8\x88\x80\x80\x80"));
    // A continuation byte with no lead byte before it.
    EXPECT_FALSE(StreamTitle::isValidUTF8("\x80"));
}

} // namespace
