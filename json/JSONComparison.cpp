// The comparison operators of JSON.
#include "platform/foundation/TextCollation.h"

#include "json/JSON.h"
#include <algorithm>

namespace json {

namespace {

using foundation::ComparisonResult;

// The cast matters where char is signed: there the byte 0xC3 would be -61 and pass as below 0x80.
bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Plain ASCII in byte order ("B" before "a"); anything beyond it by a collation under which canonically
// equivalent texts are the same.
ComparisonResult compareTexts(std::string_view left, std::string_view right) {
    // One text beyond ASCII sends the pair to the collation, where "é" as one code point equals
    // "e" followed by a combining accent.
    if (isASCII(left) && isASCII(right))
        return foundation::compareLiteral(left, right);
    return foundation::compareCanonically(left, right);
}

// Bool, Array, Dictionary and Null values are only ever equal or unrelated.
bool equalWithoutOrder(const JSON& left, const JSON& right) {
    // Callers have already checked that both kinds match, so the left kind also selects the
    // payload to read on the right.
    switch (left.type()) {
    case Type::Bool:
        return left.rawNumber().boolValue() == right.rawNumber().boolValue();
    case Type::Array:
        return left.rawArray() == right.rawArray();
    case Type::Dictionary:
        return left.rawDictionary() == right.rawDictionary();
    // Errors are not compared: the Null of a failed lookup equals a plain Null.
    case Type::Null:
        return true;
    // Reached by Unknown values, as callers handle Number and String themselves.
    default:
        return false;
    }
}

} // namespace

bool operator==(const JSON& left, const JSON& right) {
    // Bool and Number share a payload type but not a kind, so true and 1 are unequal.
    if (left.type() != right.type())
        return false;
    switch (left.type()) {
    case Type::Number:
        return numbersEqual(left.rawNumber(), right.rawNumber());
    case Type::String:
        return compareTexts(left.rawString(), right.rawString()) == ComparisonResult::Same;
    default:
        return equalWithoutOrder(left, right);
    }
}

// False for different kinds in both directions, so a mixed list has no consistent order to sort
// by.
bool operator<(const JSON& left, const JSON& right) {
    if (left.type() != right.type())
        return false;
    switch (left.type()) {
    case Type::Number:
        return numberLess(left.rawNumber(), right.rawNumber());
    case Type::String:
        return compareTexts(left.rawString(), right.rawString()) == ComparisonResult::Ascending;
    default:
        return false;
    }
}

// Not written as the negation of >, which would make values of different kinds satisfy it.
bool operator<=(const JSON& left, const JSON& right) {
    if (left.type() != right.type())
        return false;
    switch (left.type()) {
    case Type::Number:
        return numberLessOrEqual(left.rawNumber(), right.rawNumber());
    case Type::String:
        return compareTexts(left.rawString(), right.rawString()) != ComparisonResult::Descending;
    default:
        return equalWithoutOrder(left, right);
    }
}

bool operator>=(const JSON& left, const JSON& right) {
    if (left.type() != right.type())
        return false;
    switch (left.type()) {
    case Type::Number:
        return numberGreaterOrEqual(left.rawNumber(), right.rawNumber());
    case Type::String:
        return compareTexts(left.rawString(), right.rawString()) != ComparisonResult::Ascending;
    default:
        // Two equal lists satisfy both <= and >=, two different lists neither.
        return equalWithoutOrder(left, right);
    }
}

bool operator>(const JSON& left, const JSON& right) {
    if (left.type() != right.type())
        return false;
    switch (left.type()) {
    case Type::Number:
        return numberGreater(left.rawNumber(), right.rawNumber());
    case Type::String:
        return compareTexts(left.rawString(), right.rawString()) == ComparisonResult::Descending;
    // Matches <: these kinds are never greater, even when they differ.
    default:
        return false;
    }
}

} // namespace json
