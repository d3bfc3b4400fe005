/*
 * Checks percent-encoding against several allowed character sets, and decoding back to text. Both
 * directions return an optional that is empty when the input cannot be handled.
 */
#include "platform/foundation/PercentEncoding.h"

#include <gtest/gtest.h>

using namespace foundation;

TEST(PercentEncoding, AddsPerUTF8Byte) {
    struct Case {
        const char* text;
        CharacterSet allowed;
        const char* encoded;
    };
    // Each byte outside the set becomes its own %XX, so the two-byte é gives %C3%A9. The query set
    // keeps = and &, so a value placed inside a query needs the unreserved set.
    const Case cases[] = {
        {"a b", CharacterSet::URLQueryAllowed(), "a%20b"},
        {"100%", CharacterSet::URLQueryAllowed(), "100%25"},
        {"Caf\xC3\xA9", CharacterSet::URLQueryAllowed(), "Caf%C3%A9"},
        {"q=a&b?c/d#e", CharacterSet::URLQueryAllowed(), "q=a&b?c/d%23e"},
        {"q=a&b?c/d#e", CharacterSet::URLUnreservedAllowed(), "q%3Da%26b%3Fc%2Fd%23e"},
        {"a-b._~", CharacterSet::URLUnreservedAllowed(), "a-b._~"},
        {"/dir/a b?x", CharacterSet::URLPathAllowed(), "/dir/a%20b%3Fx"},
        {"[::1]:80", CharacterSet::URLHostAllowed(), "[::1]:80"},
        {"a#b", CharacterSet::URLFragmentAllowed(), "a%23b"},
        {"\n", CharacterSet::URLQueryAllowed(), "%0A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addingPercentEncoding(c.text, c.allowed), std::optional<std::string>(c.encoded)) << c.text;
    // A lone FF byte is not valid UTF-8, so there is no result at all.
    EXPECT_EQ(addingPercentEncoding("\xFF", CharacterSet::URLQueryAllowed()), std::nullopt);
}

TEST(PercentEncoding, Removes) {
    struct Case {
        const char* text;
        std::optional<std::string> decoded;
    };
    // Hex digits may be in either case, and a plus sign is not turned into a space. "%FF" is well
    // formed but decodes to invalid UTF-8, so it fails like the truncated escapes.
    const Case cases[] = {
        {"a%20b", "a b"},     {"%25", "%"},          {"Caf%c3%A9", "Caf\xC3\xA9"},
        {"plain", "plain"},   {"a+b", "a+b"},        {"%", std::nullopt},
        {"%2", std::nullopt}, {"%zz", std::nullopt}, {"%FF", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(removingPercentEncoding(c.text), c.decoded) << c.text;
}
