#include "platform/foundation/StringConversions.h"

#include "platform/foundation/Scanner.h"

#include <limits>
#include <string>

namespace foundation {

namespace {

std::size_t afterWhiteSpace(std::string_view text) {
    CharacterSet whiteSpace = CharacterSet::whitespaceAndNewlines();
    std::size_t position = 0;
    while (position < text.size() && whiteSpace.contains(text[position]))
        ++position;
    return position;
}

template <typename T> T leadingInteger(std::string_view text) {
    std::size_t position = afterWhiteSpace(text);
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        negative = text[position++] == '-';
    // Accumulate towards the sign so the most negative value is reachable without overflow.
    T result = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        T digit = static_cast<T>(text[position] - '0');
        if (negative) {
            // Tests before multiplying, as signed overflow is undefined. For 32 bits and a result
            // of -214748364, digit 8 gives the bound -214748364 and yields exactly the minimum;
            // digit 9 gives -214748363, so the minimum is returned at once.
            if (result < (std::numeric_limits<T>::min() + digit) / 10)
                return std::numeric_limits<T>::min();
            result = static_cast<T>(result * 10 - digit);
        } else {
            if (result > (std::numeric_limits<T>::max() - digit) / 10)
                return std::numeric_limits<T>::max();
            result = static_cast<T>(result * 10 + digit);
        }
    }
    return result;
}

} // namespace

bool StringConversions::boolValue(std::string_view text) {
    std::size_t position = afterWhiteSpace(text);
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        ++position;
    while (position < text.size() && text[position] == '0')
        ++position;
    // Nothing but zeros, or no text at all, is false.
    if (position == text.size())
        return false;
    // The sign has no effect and a fraction is not looked at: "-01" stops at "1" and is true,
    // "0.5" stops at "." and is false.
    char c = text[position];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

double StringConversions::doubleValue(std::string_view text) {
    Scanner scanner{std::string(text)};
    double value = 0;
    return scanner.scanDouble(&value) ? value : 0.0;
}

std::int32_t StringConversions::intValue(std::string_view text) {
    return leadingInteger<std::int32_t>(text);
}

std::int64_t StringConversions::longLongValue(std::string_view text) {
    return leadingInteger<std::int64_t>(text);
}

void StringConversions::appendUTF8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

} // namespace foundation
