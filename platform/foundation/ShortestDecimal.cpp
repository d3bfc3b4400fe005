#include "platform/foundation/ShortestDecimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace foundation {

namespace {

// Every power of ten up to 1e22 is an exact double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaximumDecimals = 22;
// Scaled below 2^51, a double's spacing is under a half and the product rounds by at most an eighth, so
// the integer nearest the scaled value is the only one that can read back to it.
constexpr double kTwoTo51 = 2251799813685248.0;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A value with few decimals: digits / 10^decimals.
struct FewDecimals {
    std::uint64_t digits;
    int decimals;
};

// The most decimals k <= 22 that keep magnitude·10^k below 2^51: magnitude < 2^(exponent + 1), so the
// estimate is safe and at most one short.
int decimalsToScaleBy(double magnitude) {
    int exponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
    int k = static_cast<int>((50 - exponent) * 0.30102999566398120);
    if (k >= kMaximumDecimals)
        return kMaximumDecimals;
    return k + 1 <= kMaximumDecimals && magnitude * kPowersOfTen[k + 1] < kTwoTo51 ? k + 1 : k;
}

// Whether magnitude = m / 10^k for an integer m (the division rounding as reading the text m·10^-k does),
// for the most decimals k that keep m below 2^51. Then m is the one such integer, and m without its
// trailing zeros is the shortest form's digits: no text with fewer digits reads back to the same double.
bool findFewDecimals(double magnitude, FewDecimals& found) {
    if (magnitude >= kTwoTo51)
        return false;
    int k = decimalsToScaleBy(magnitude);
    double scaled = magnitude * kPowersOfTen[k];
    auto whole = static_cast<std::int64_t>(scaled + 0.5);
    if (whole == 0 || static_cast<double>(whole) / kPowersOfTen[k] != magnitude)
        return false;
    found = {static_cast<std::uint64_t>(whole), k};
    return true;
}

[[gnu::always_inline]] inline int digitCount(std::uint64_t value) {
    static constexpr std::uint64_t kPowers[] = {1,
                                                10,
                                                100,
                                                1000,
                                                10000,
                                                100000,
                                                1000000,
                                                10000000,
                                                100000000,
                                                1000000000,
                                                10000000000,
                                                100000000000,
                                                1000000000000,
                                                10000000000000,
                                                100000000000000,
                                                1000000000000000,
                                                10000000000000000,
                                                100000000000000000,
                                                1000000000000000000,
                                                10000000000000000000u};
    // bit_width·1233/4096 is log10(2^bit_width) rounded down, one short at most.
    int estimate = (std::bit_width(value) * 1233) >> 12;
    return estimate + (value >= kPowers[estimate] ? 1 : 0);
}

// Strips the trailing zeros of a nonzero value, halving the steps each time; returns how many.
int stripTrailingZeros(std::uint64_t& value) {
    int zeros = 0;
    if (value % 100000000 == 0) {
        value /= 100000000;
        zeros += 8;
    }
    if (value % 10000 == 0) {
        value /= 10000;
        zeros += 4;
    }
    if (value % 100 == 0) {
        value /= 100;
        zeros += 2;
    }
    if (value % 10 == 0) {
        value /= 10;
        zeros += 1;
    }
    return zeros;
}

// Writes the `count` digits of `value` ending at first + count.
[[gnu::always_inline]] inline void writeDigits(char* first, std::uint64_t value, int count) {
    char* last = first + count;
    while (value >= 100) {
        std::memcpy(last -= 2, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10)
        std::memcpy(last - 2, kDigitPairs + 2 * value, 2);
    else
        last[-1] = static_cast<char>('0' + value);
}

// digits·10^(point - count): the count significant digits (no trailing zero) with the decimal point
// `point` places after the first one's left. The form is the shorter one only while at most 3 zeros
// follow the point or 5 precede it, so fixed runs of zeros fill them (the room allows).
char* writeFixed(char* out, std::uint64_t digits, int count, int point) {
    if (point <= 0) {
        std::memcpy(out, "0.000", 5);
        out += 2 - point;
        writeDigits(out, digits, count);
        return out + count;
    }
    if (point >= count) {
        writeDigits(out, digits, count);
        std::memcpy(out + count, "00000", 5);
        return out + point;
    }
    char* last = out + count + 1;
    for (int decimals = count - point; decimals > 0; --decimals) {
        *--last = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    *--last = '.';
    writeDigits(out, digits, point);
    return out + count + 1;
}

// d.ddde±XX, the exponent of two digits at least (it is below 100 here).
char* writeScientific(char* out, std::uint64_t digits, int count, int exponent) {
    writeDigits(out + 1, digits, count);
    out[0] = out[1];
    if (count > 1) {
        out[1] = '.';
        out += count + 1;
    } else {
        out += 1;
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    std::memcpy(out, kDigitPairs + 2 * magnitude, 2);
    return out + 2;
}

char* writeFewDecimals(char* out, FewDecimals value) {
    std::uint64_t digits = value.digits;
    int trailingZeros = stripTrailingZeros(digits);
    int count = digitCount(digits);
    int point = count + trailingZeros - value.decimals;
    int fixedLength = point <= 0 ? 2 - point + count : point >= count ? point : count + 1;
    int scientificLength = count + (count > 1 ? 1 : 0) + 4;
    if (fixedLength <= scientificLength)
        return writeFixed(out, digits, count, point);
    return writeScientific(out, digits, count, point - 1);
}

} // namespace

char* writeShortestDecimal(char* first, double value) {
    constexpr std::size_t kRoom = 24;
    bool negative = std::signbit(value);
    double magnitude = negative ? -value : value;
    FewDecimals few{};
    if (magnitude != 0 && !findFewDecimals(magnitude, few))
        return std::to_chars(first, first + kRoom, value).ptr;
    char* out = first;
    if (negative)
        *out++ = '-';
    if (magnitude == 0) {
        *out++ = '0';
        return out;
    }
    return writeFewDecimals(out, few);
}

char* writeDecimalInteger(char* first, std::uint64_t value) {
    int count = value == 0 ? 1 : digitCount(value);
    writeDigits(first, value, count);
    return first + count;
}

char* writeDecimalInteger(char* first, std::int64_t value) {
    if (value >= 0)
        return writeDecimalInteger(first, static_cast<std::uint64_t>(value));
    *first = '-';
    return writeDecimalInteger(first + 1, 0 - static_cast<std::uint64_t>(value));
}

} // namespace foundation
