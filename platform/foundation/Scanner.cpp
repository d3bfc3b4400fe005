/*
 * Scans decimal and hexadecimal numbers at the current location of a text. Each scan skips the
 * unwanted characters, finds the end of the number with a local position, and moves location_ past
 * it on success. On failure location_ goes back to where it was before the skipping, so the caller
 * can try another scan from the same place.
 */
#include "platform/foundation/Scanner.h"

#include <cstdlib>
#include <limits>
#include <locale.h>

namespace foundation {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigit(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Conversion in the C locale, whatever locale the process runs in: the decimal point is always '.'.
double decimalToDouble(const std::string& decimal) {
    // Created on the first call and kept for the life of the process.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtod_l(decimal.c_str(), nullptr, cLocale);
}

} // namespace

void Scanner::skipCharacters() {
    while (location_ < text_.size() && skipped_.contains(text_[location_]))
        ++location_;
}

bool Scanner::isAtEnd() const {
    for (std::size_t i = location_; i < text_.size(); ++i) {
        if (!skipped_.contains(text_[i]))
            return false;
    }
    return true;
}

bool Scanner::scanDouble(double* value) {
    std::size_t start = location_;
    skipCharacters();
    std::size_t position = location_;
    auto digitsFrom = [this, &position] {
        std::size_t first = position;
        while (position < text_.size() && isDigit(text_[position]))
            ++position;
        return position - first;
    };
    if (position < text_.size() && (text_[position] == '+' || text_[position] == '-'))
        ++position;
    std::size_t digits = digitsFrom();
    if (position < text_.size() && text_[position] == '.') {
        ++position;
        digits += digitsFrom();
    }
    // At least one digit is needed on either side of the point: "7." and ".5" pass, while "-" and
    // "." fail here.
    if (digits == 0) {
        location_ = start;
        return false;
    }
    // An exponent counts only when digits follow it: "2e" scans as 2 and leaves the "e".
    if (position < text_.size() && (text_[position] == 'e' || text_[position] == 'E')) {
        // Remembers where the "e" stands, so that "2e+" can give back both the "e" and the sign.
        std::size_t mantissaEnd = position++;
        if (position < text_.size() && (text_[position] == '+' || text_[position] == '-'))
            ++position;
        if (digitsFrom() == 0)
            position = mantissaEnd;
    }
    // strtod_l gets just the span accepted above, so forms it knows but this scanner does not are
    // kept from it: "0x10" scans as 0 and leaves "x10".
    double result = decimalToDouble(text_.substr(location_, position - location_));
    location_ = position;
    if (value)
        *value = result;
    return true;
}

template <typename T> bool Scanner::scanHex(T* value) {
    std::size_t start = location_;
    skipCharacters();
    std::size_t position = location_;
    // Past the end this yields a NUL, which is no hex digit, so the lookahead and the loop below
    // need no bounds checks.
    auto at = [this](std::size_t index) { return index < text_.size() ? text_[index] : '\0'; };
    // "0x" is a prefix only when a digit follows; otherwise the "0" alone is the number.
    if (at(position) == '0' && (at(position + 1) == 'x' || at(position + 1) == 'X') &&
        hexDigit(at(position + 2)) >= 0)
        position += 2;
    if (hexDigit(at(position)) < 0) {
        location_ = start;
        return false;
    }
    T result = 0;
    bool overflow = false;
    for (; hexDigit(at(position)) >= 0; ++position) {
        // Above max / 16 the next multiplication no longer fits: for 32 bits the limit is
        // 0x0FFFFFFF, so an eighth digit fits and a ninth after 0x10000000 does not. The loop goes
        // on so that location_ ends up behind all the digits.
        if (result > std::numeric_limits<T>::max() / 16)
            overflow = true;
        result = static_cast<T>(result * 16 + static_cast<T>(hexDigit(at(position))));
    }
    location_ = position;
    if (value)
        *value = overflow ? std::numeric_limits<T>::max() : result;
    return true;
}

bool Scanner::scanHexInt(unsigned* value) {
    return scanHex(value);
}

bool Scanner::scanHexLongLong(unsigned long long* value) {
    return scanHex(value);
}

} // namespace foundation
