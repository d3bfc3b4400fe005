/*
 * Holds a C number as its encoding plus one 64-bit signed, unsigned or double value, and converts,
 * prints and compares it from there. The encoding decides which union member is live, so code that
 * reads the value tests the encoding first. The integer readers all go through integerAs(),
 * stringValue() goes through writeDecimal(), and equality rests on compare(), which orders mixed
 * storages without losing digits.
 */
#include "platform/foundation/Number.h"

#include "platform/foundation/ShortestDecimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace foundation {

// Widening to 64 bits keeps value and sign: -1 is held as the int64 -1, and the encoding alone
// remembers that it was a char.
Number Number::withChar(std::int8_t value) {
    return {Encoding::Char, std::int64_t{value}};
}
Number Number::withUnsignedChar(std::uint8_t value) {
    return {Encoding::UnsignedChar, std::uint64_t{value}};
}
Number Number::withShort(std::int16_t value) {
    return {Encoding::Short, std::int64_t{value}};
}
Number Number::withUnsignedShort(std::uint16_t value) {
    return {Encoding::UnsignedShort, std::uint64_t{value}};
}
Number Number::withInt(std::int32_t value) {
    return {Encoding::Int, std::int64_t{value}};
}
Number Number::withUnsignedInt(std::uint32_t value) {
    return {Encoding::UnsignedInt, std::uint64_t{value}};
}
Number Number::withInteger(std::int64_t value) {
    return {Encoding::LongLong, value};
}
Number Number::withUnsignedInteger(std::uint64_t value) {
    return {Encoding::UnsignedLongLong, value};
}
Number Number::withFloat(float value) {
    return {Encoding::Float, double{value}};
}

const char* Number::objCType() const {
    static const char kTypes[][2] = {"c", "C", "s", "S", "i", "I", "q", "Q", "f", "d"};
    switch (encoding_) {
    case Encoding::Char:
        return kTypes[0];
    case Encoding::UnsignedChar:
        return kTypes[1];
    case Encoding::Short:
        return kTypes[2];
    case Encoding::UnsignedShort:
        return kTypes[3];
    case Encoding::Int:
        return kTypes[4];
    case Encoding::UnsignedInt:
        return kTypes[5];
    case Encoding::LongLong:
        return kTypes[6];
    case Encoding::UnsignedLongLong:
        return kTypes[7];
    case Encoding::Float:
        return kTypes[8];
    case Encoding::Double:
        return kTypes[9];
    }
    return kTypes[9];
}

namespace {

// Float-to-integer conversion that saturates instead of being undefined, as the target's
// conversion instructions do.
template <typename T> T saturatingCast(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    // The int64 maximum 2^63-1 has no exact double and rounds up to 2^63. Comparing with >= below
    // therefore also stops 2^63 itself, whose cast would be undefined.
    constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lowest)
        return std::numeric_limits<T>::lowest();
    if (value >= highest)
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

} // namespace

// 300.0 read as int8 becomes the int64 300 and then keeps its low byte, 44; -1.0 read as uint8
// gives 255. A 64-bit read saturates directly, so -1.0 as uint64 gives 0.
template <typename T> T Number::integerAs() const {
    if (isFloatingPoint()) {
        // Narrow widths read through the 64-bit conversion and then wrap, like C's chained casts.
        if constexpr (sizeof(T) < sizeof(std::int64_t))
            return static_cast<T>(saturatingCast<std::int64_t>(floating_));
        else
            return saturatingCast<T>(floating_);
    }
    return isUnsigned() ? static_cast<T>(unsigned_) : static_cast<T>(signed_);
}

std::int8_t Number::charValue() const {
    return integerAs<std::int8_t>();
}
std::uint8_t Number::unsignedCharValue() const {
    return integerAs<std::uint8_t>();
}
std::int16_t Number::shortValue() const {
    return integerAs<std::int16_t>();
}
std::uint16_t Number::unsignedShortValue() const {
    return integerAs<std::uint16_t>();
}
std::int32_t Number::intValue() const {
    return integerAs<std::int32_t>();
}
std::uint32_t Number::unsignedIntValue() const {
    return integerAs<std::uint32_t>();
}
std::int64_t Number::longLongValue() const {
    return integerAs<std::int64_t>();
}
std::uint64_t Number::unsignedLongLongValue() const {
    return integerAs<std::uint64_t>();
}

float Number::floatValue() const {
    return static_cast<float>(doubleValue());
}

char* Number::writeDecimal(char* first) const {
    switch (encoding_) {
    case Encoding::Float:
        // Narrowed first so that the shortest digits are those of the float: 0.1f prints as 0.1,
        // not as the longer digits of the double that holds it.
        return std::to_chars(first, first + kMaximumDecimalLength, static_cast<float>(floating_)).ptr;
    case Encoding::Double:
        return writeShortestDecimal(first, floating_);
    case Encoding::UnsignedChar:
    case Encoding::UnsignedShort:
    case Encoding::UnsignedInt:
    case Encoding::UnsignedLongLong:
        return writeDecimalInteger(first, unsigned_);
    default:
        return writeDecimalInteger(first, signed_);
    }
}

std::string Number::stringValue() const {
    char buffer[kMaximumDecimalLength];
    return std::string(buffer, writeDecimal(buffer));
}

namespace {

// A NaN operand would fail both tests and come out as Same, so compare() sorts NaN out before
// passing doubles here.
template <typename A, typename B> ComparisonResult order(A a, B b) {
    if (a < b)
        return ComparisonResult::Ascending;
    if (b < a)
        return ComparisonResult::Descending;
    return ComparisonResult::Same;
}

ComparisonResult reversed(ComparisonResult result) {
    return static_cast<ComparisonResult>(-static_cast<int>(result));
}

} // namespace

namespace {

// 2^63 and 2^64 are exact doubles; every double in [-2^63, 2^63) truncates to an int64 without loss.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// Orders an integer against a finite or infinite double exactly, without rounding the integer to a double.
template <typename Integer> ComparisonResult compareExactly(Integer integer, double floating) {
    constexpr bool isSigned = std::is_signed_v<Integer>;
    // These two bounds also settle the infinities and leave a value whose cast to Integer is
    // defined. NaN would pass both, so the caller must exclude it.
    if (floating >= (isSigned ? kTwoTo63 : kTwoTo64))
        return ComparisonResult::Ascending;
    if (floating < (isSigned ? -kTwoTo63 : 0.0))
        return ComparisonResult::Descending;
    const double whole = std::trunc(floating);
    const auto truncated = static_cast<Integer>(whole);
    if (integer != truncated)
        return order(integer, truncated);
    // The whole parts are equal, so the fraction decides: 3 against 3.5 orders 0 before 0.5,
    // Ascending, while -3 against -3.5 orders 0 after -0.5, Descending.
    return order(0.0, floating - whole);
}

} // namespace

// NaN is below every other number and the same as NaN, so the order stays total.
ComparisonResult Number::compare(const Number& other) const {
    if (isFloatingPoint() && other.isFloatingPoint()) {
        // false sorts before true, so NaN against 1.0 gives order(false, true), Ascending, and two
        // NaNs give Same.
        if (std::isnan(floating_) || std::isnan(other.floating_))
            return order(!std::isnan(floating_), !std::isnan(other.floating_));
        return order(floating_, other.floating_);
    }
    // Swapped so that the floating side becomes `this`; the inner call ends in the branch below
    // and its result is turned back.
    if (other.isFloatingPoint())
        return reversed(other.compare(*this));
    if (isFloatingPoint()) {
        if (std::isnan(floating_))
            return ComparisonResult::Ascending;
        return reversed(other.isUnsigned() ? compareExactly(other.unsigned_, floating_)
                                           : compareExactly(other.signed_, floating_));
    }
    if (isUnsigned() && other.isUnsigned())
        return order(unsigned_, other.unsigned_);
    if (!isUnsigned() && !other.isUnsigned())
        return order(signed_, other.signed_);
    if (isUnsigned())
        return reversed(other.compare(*this));
    // this is signed, other unsigned
    if (signed_ < 0)
        return ComparisonResult::Ascending;
    // Not negative here, so the cast keeps the value. Without the sign test above, -1 would turn
    // into 2^64-1 and match it.
    return order(static_cast<std::uint64_t>(signed_), other.unsigned_);
}

bool Number::operator==(const Number& other) const {
    // The integer 1 equals the double 1.0 but not the boolean true. withChar(1) does equal true,
    // since isBoolean() goes by encoding and value.
    return isBoolean() == other.isBoolean() && compare(other) == ComparisonResult::Same;
}

} // namespace foundation
