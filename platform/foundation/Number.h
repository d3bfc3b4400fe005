#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace foundation {

enum class ComparisonResult { Ascending = -1, Same = 0, Descending = 1 };

/// A boxed number that remembers the C type it was made from, so a boolean and the integer 1 stay apart.
class Number {
public:
    /// The kind byte of an Object that holds a number.
    static constexpr std::uint8_t kObjectTag = 1;

    /// One-letter type encodings, as the platform's object runtime names C types.
    enum class Encoding : char {
        Char = 'c', // also the boolean type
        UnsignedChar = 'C',
        Short = 's',
        UnsignedShort = 'S',
        Int = 'i',
        UnsignedInt = 'I',
        LongLong = 'q',
        UnsignedLongLong = 'Q',
        Float = 'f',
        Double = 'd',
    };

    Number() : Number(Encoding::Int, std::int64_t{0}) {}

    // Inline, as a document reader makes one per number it meets.
    static Number withBool(bool value) { return {Encoding::Char, std::int64_t{value ? 1 : 0}}; }
    static Number withChar(std::int8_t value);
    static Number withUnsignedChar(std::uint8_t value);
    static Number withShort(std::int16_t value);
    static Number withUnsignedShort(std::uint16_t value);
    static Number withInt(std::int32_t value);
    static Number withUnsignedInt(std::uint32_t value);
    static Number withLongLong(std::int64_t value) { return {Encoding::LongLong, value}; }
    static Number withUnsignedLongLong(std::uint64_t value) { return {Encoding::UnsignedLongLong, value}; }
    /// The platform word (64 bits on this host).
    static Number withInteger(std::int64_t value);
    static Number withUnsignedInteger(std::uint64_t value);
    static Number withUnsignedLong(std::uint64_t value) { return withUnsignedInteger(value); }
    static Number withFloat(float value);
    static Number withDouble(double value) { return {Encoding::Double, value}; }

    Encoding encoding() const { return encoding_; }
    /// The encoding as a NUL-terminated one-letter text.
    const char* objCType() const;
    bool isFloatingPoint() const { return encoding_ == Encoding::Float || encoding_ == Encoding::Double; }
    bool isUnsigned() const {
        return encoding_ == Encoding::UnsignedChar || encoding_ == Encoding::UnsignedShort ||
               encoding_ == Encoding::UnsignedInt || encoding_ == Encoding::UnsignedLongLong;
    }

    // Reading at another width converts as C++ does, except that floating values out of range
    // saturate and NaN reads as 0 instead of being undefined.
    std::int8_t charValue() const;
    std::uint8_t unsignedCharValue() const;
    std::int16_t shortValue() const;
    std::uint16_t unsignedShortValue() const;
    std::int32_t intValue() const;
    std::uint32_t unsignedIntValue() const;
    std::int64_t longLongValue() const;
    std::uint64_t unsignedLongLongValue() const;
    std::int64_t integerValue() const { return longLongValue(); }
    std::uint64_t unsignedIntegerValue() const { return unsignedLongLongValue(); }
    std::uint64_t unsignedLongValue() const { return unsignedLongLongValue(); }
    float floatValue() const;
    double doubleValue() const {
        if (isFloatingPoint())
            return floating_;
        return isUnsigned() ? static_cast<double>(unsigned_) : static_cast<double>(signed_);
    }
    bool boolValue() const {
        if (isFloatingPoint())
            return floating_ != 0.0;
        return isUnsigned() ? unsigned_ != 0 : signed_ != 0;
    }

    /// Decimal text: integers exactly, floating values in their shortest round-trip form.
    std::string stringValue() const;
    /// The same text written at `first`; room for kMaximumDecimalLength characters is enough.
    char* writeDecimal(char* first) const;
    static constexpr std::size_t kMaximumDecimalLength = 32;

    /// Made from a boolean: the boolean type's encoding holding 0 or 1.
    bool isBoolean() const { return encoding_ == Encoding::Char && (signed_ == 0 || signed_ == 1); }

    /// Orders by exact numeric value across storages, without rounding an integer to a double (an unsigned
    /// 2^64-1 is above every signed value, 2^53+1 above the double 2^53). NaN comes before every other
    /// number and is the same as NaN.
    ComparisonResult compare(const Number& other) const;
    /// Same value, and a boolean equals only a boolean.
    bool operator==(const Number& other) const;

private:
    Number(Encoding encoding, std::int64_t value) : encoding_(encoding), signed_(value) {}
    Number(Encoding encoding, std::uint64_t value) : encoding_(encoding), unsigned_(value) {}
    Number(Encoding encoding, double value) : encoding_(encoding), floating_(value) {}

    template <typename T> T integerAs() const;

    // First, so that an Object holding a number in place tells it from its other payloads by this byte.
    std::uint8_t objectTag_ = kObjectTag;
    Encoding encoding_;
    union {
        std::int64_t signed_;
        std::uint64_t unsigned_;
        double floating_;
    };
};

} // namespace foundation
