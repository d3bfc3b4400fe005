/*
 * Escapes and unescapes bytes as "%XX". Both directions work byte by byte without regard to
 * characters; the UTF-8 check is a separate step, before encoding in addingPercentEncoding and
 * after decoding in removingPercentEncoding, while percentEncodingBytes does without it.
 */
#include "platform/foundation/PercentEncoding.h"

#include <simdjson.h>

namespace foundation {

namespace {

bool isValidUTF8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentEncodingBytes(std::string_view bytes, const CharacterSet& allowed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (allowed.contains(c)) {
            out.push_back(c);
            continue;
        }
        // Where char is signed, a byte such as 0xC3 is negative and would index before kHex; as
        // unsigned it gives 12 and 3, so "%C3".
        auto byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

std::optional<std::string> addingPercentEncoding(std::string_view text, const CharacterSet& allowed) {
    if (!isValidUTF8(text))
        return std::nullopt;
    return percentEncodingBytes(text, allowed);
}

std::optional<std::string> removingPercentEncoding(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // A "%" too near the end counts as lacking a digit, so "%4" fails without a read past the
        // text.
        int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // Checked on the whole result, because one character can span several escapes: "%C3%A9" is a
    // single letter.
    if (!isValidUTF8(out))
        return std::nullopt;
    return out;
}

} // namespace foundation
