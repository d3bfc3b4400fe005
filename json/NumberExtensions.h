#pragma once

#include "platform/foundation/Number.h"

#include <optional>
#include <string>

namespace json {

/// The boolean prototypes: numbers made from true and false, and their type encodings.
const foundation::Number& boolTruePrototype();
const foundation::Number& boolFalsePrototype();
const std::optional<std::string>& boolTrueEncoding();
const std::optional<std::string>& boolFalseEncoding();

/// True for a number made from a boolean: equal in value to a prototype and of the same type encoding.
/// A number made from the integer 1 or the floating 1.0 is not a boolean.
bool isBool(const foundation::Number& number);

// Number comparisons with the boolean rule: a boolean never equals or orders against a number that is not
// one (only numbersNotEqual holds then); otherwise they compare by numeric value.
bool numbersEqual(const foundation::Number& left, const foundation::Number& right);
bool numbersNotEqual(const foundation::Number& left, const foundation::Number& right);
bool numberLess(const foundation::Number& left, const foundation::Number& right);
bool numberLessOrEqual(const foundation::Number& left, const foundation::Number& right);
bool numberGreaterOrEqual(const foundation::Number& left, const foundation::Number& right);
bool numberGreater(const foundation::Number& left, const foundation::Number& right);

} // namespace json
