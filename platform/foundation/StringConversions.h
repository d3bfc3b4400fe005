#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

/// How a text reads as a boolean or a number: from its front, ignoring what follows, with a default when
/// nothing fits.
struct StringConversions {
    /// Leading white space, an optional "+"/"-", leading zeros; then "Y", "y", "T", "t" or a digit 1-9 mean
    /// true. Everything else is false.
    static bool boolValue(std::string_view text);
    /// The leading decimal number (as Scanner::scanDouble reads it), 0 when there is none.
    static double doubleValue(std::string_view text);
    /// The leading integer after white space and an optional sign, 0 when there is none; saturates at the
    /// type's limits.
    static std::int32_t intValue(std::string_view text);
    static std::int64_t longLongValue(std::string_view text);
    /// Appends the UTF-8 form of a code point of at most U+10FFFF.
    static void appendUTF8(std::string& out, char32_t codePoint);
};

} // namespace foundation
