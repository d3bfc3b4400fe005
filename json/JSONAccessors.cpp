// The typed accessors and text output of JSON.
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Scanner.h"
#include "platform/foundation/StringConversions.h"

#include "json/JSON.h"
#include <algorithm>
#include <ostream>

namespace json {

using foundation::Number;
using foundation::Object;

namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 sequences, so one of them is enough to fail the
// text. An empty span passes.
bool isASCII(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte < 0x80; });
}

// The writer refuses texts that are not UTF-8, so its output always decodes as UTF-8.
std::optional<std::string> decode(const foundation::Data& bytes, StringEncoding encoding) {
    // Only an ASCII request is checked. For example, "é" is written as the bytes 0xC3 0xA9 and
    // gives nullopt here, while for any other encoding the bytes are copied unchanged.
    if (encoding == StringEncoding::ASCII && !isASCII(bytes))
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

foundation::ErrorPtr notADocumentError() {
    return foundation::Error::make(foundation::kCocoaErrorDomain, 3840,
                                   "JSON text cannot be written: only a list or a map is a document.");
}

} // namespace

// An empty list gives an engaged optional holding an empty vector; nullopt means only that the
// value is not a list. Elements are wrapped one level deep, and a nested list is wrapped in turn
// when its own accessor is called.
std::optional<std::vector<JSON>> JSON::optionalArray() const {
    if (type_ != Type::Array)
        return std::nullopt;
    std::vector<JSON> elements;
    elements.reserve(rawArray_.size());
    for (const Object& element : rawArray_)
        elements.push_back(initWithObject(element));
    return elements;
}

// Folds "not a list" and "empty list" into the same empty vector. Callers that must tell them
// apart need optionalArray.
std::vector<JSON> JSON::arrayValue() const {
    return optionalArray().value_or(std::vector<JSON>());
}

// Hands out the raw elements without wrapping each in a JSON, unlike optionalArray.
std::optional<foundation::Array> JSON::arrayObject() const {
    if (type_ != Type::Array)
        return std::nullopt;
    return rawArray_;
}

// The setters here end in setObject and never write type_ or the raw fields themselves, so type
// and payload change together in one place. An empty optional stores a default-made Object, the
// same content setOptionalNull stores.
void JSON::setArrayObject(std::optional<foundation::Array> array) {
    setObject(array ? Object(std::move(*array)) : Object());
}

// The result is a std::map, so it iterates in key order, whatever order rawDictionary_ gives its
// entries in.
std::optional<std::map<std::string, JSON>> JSON::optionalDictionary() const {
    if (type_ != Type::Dictionary)
        return std::nullopt;
    std::map<std::string, JSON> entries;
    for (const auto& [key, value] : rawDictionary_)
        entries.emplace(key, initWithObject(value));
    return entries;
}

std::map<std::string, JSON> JSON::dictionaryValue() const {
    return optionalDictionary().value_or(std::map<std::string, JSON>());
}

std::optional<foundation::Dictionary> JSON::dictionaryObject() const {
    if (type_ != Type::Dictionary)
        return std::nullopt;
    return rawDictionary_;
}

void JSON::setDictionaryObject(std::optional<foundation::Dictionary> dictionary) {
    setObject(dictionary ? Object(std::move(*dictionary)) : Object());
}

// Strict about the type: a stored number 1 gives nullopt here, while boolValue converts it.
// Booleans share rawNumber_ with numbers, so type_ is the only thing that separates the two.
std::optional<bool> JSON::optionalBool() const {
    if (type_ != Type::Bool)
        return std::nullopt;
    return rawNumber_.boolValue();
}

void JSON::setOptionalBool(std::optional<bool> value) {
    setObject(value ? Object(Number::withBool(*value)) : Object());
}

// The lenient counterpart of optionalBool: numbers and text are converted, and null, lists, maps
// and unknown values become false.
bool JSON::boolValue() const {
    switch (type_) {
    case Type::Number:
    case Type::Bool:
        return rawNumber_.boolValue();
    case Type::String:
        return foundation::StringConversions::boolValue(rawString());
    default:
        return false;
    }
}

void JSON::setBoolValue(bool value) {
    setObject(Object(Number::withBool(value)));
}

std::optional<std::string> JSON::optionalString() const {
    if (type_ != Type::String)
        return std::nullopt;
    return std::string(rawString());
}

void JSON::setOptionalString(std::optional<std::string> value) {
    setObject(value ? Object(std::move(*value)) : Object());
}

// Null, lists, maps and unknown values give an empty string, which looks the same as stored empty
// text. Use optionalString to tell them apart, or serializedString to get a container as text.
std::string JSON::stringValue() const {
    switch (type_) {
    case Type::String:
        return std::string(rawString());
    case Type::Number:
        return rawNumber_.stringValue();
    case Type::Bool:
        return rawNumber_.boolValue() ? "true" : "false";
    default:
        return std::string();
    }
}

void JSON::setStringValue(std::string value) {
    setObject(Object(std::move(value)));
}

// A boolean counts as a number here, and so in every typed optional accessor built on
// optionalNumeric, whereas optionalBool does not accept a number.
std::optional<Number> JSON::optionalNumber() const {
    if (type_ != Type::Number && type_ != Type::Bool)
        return std::nullopt;
    return rawNumber_;
}

void JSON::setOptionalNumber(std::optional<Number> value) {
    setObject(value ? Object(*value) : Object());
}

// The base of every non-optional numeric accessor through numericValue, so its fallback of 0.0 is
// also theirs.
Number JSON::numberValue() const {
    switch (type_) {
    case Type::Number:
    case Type::Bool:
        return rawNumber_;
    case Type::String: {
        foundation::Scanner scanner{std::string(rawString())};
        // The scan only tests that the whole text is a number; the value itself comes from
        // doubleValue. "12.5" gives 12.5, while "12abc" scans 12 but stops before the end and
        // gives 0. The result is held as a double, so integer text beyond 2^53 is rounded:
        // "9007199254740993" becomes 9007199254740992.
        if (scanner.scanDouble(nullptr) && scanner.isAtEnd())
            return Number::withDouble(foundation::StringConversions::doubleValue(rawString()));
        return Number::withDouble(0.0);
    }
    default:
        return Number::withDouble(0.0);
    }
}

void JSON::setNumberValue(Number value) {
    setObject(Object(value));
}

std::optional<Object> JSON::optionalNull() const {
    if (type_ != Type::Null)
        return std::nullopt;
    return rawNull();
}

// The argument is ignored: an engaged and an empty optional both store a default-made Object.
void JSON::setOptionalNull(std::optional<Object>) {
    setObject(Object());
}

std::optional<foundation::URL> JSON::optionalURL() const {
    if (type_ != Type::String)
        return std::nullopt;
    // The stored text is taken as unencoded, so "a b" becomes "a%20b" before the URL is parsed.
    // The result is nullopt if the encoding fails, and otherwise whatever withString returns.
    std::optional<std::string> encoded =
        foundation::addingPercentEncoding(rawString(), foundation::CharacterSet::URLQueryAllowed());
    if (!encoded)
        return std::nullopt;
    return foundation::URL::withString(*encoded);
}

// The URL is kept as its absolute text, so the value becomes a string that optionalURL and
// optionalString can read.
void JSON::setOptionalURL(std::optional<foundation::URL> value) {
    setObject(value ? Object(value->absoluteString()) : Object());
}

// T is deduced from the Number reader passed in, which fixes the width of the result. Only the
// type is tested, not the range: a stored 300 read as Int8 still gives an engaged optional, with
// whatever charValue makes of it. Text is not converted: "42" gives nullopt.
template <typename T> std::optional<T> JSON::optionalNumeric(T (Number::*read)() const) const {
    if (type_ != Type::Number && type_ != Type::Bool)
        return std::nullopt;
    return (rawNumber_.*read)();
}

// Goes through numberValue instead of rawNumber_, so text is converted too: with the integer
// reader, "42" gives 42, and "x" or a list gives 0.
template <typename T> T JSON::numericValue(T (Number::*read)() const) const {
    return (numberValue().*read)();
}

// T is deduced from both arguments, so the optional's type and the factory's parameter type must
// match exactly or the call does not compile.
template <typename T> void JSON::setOptionalNumeric(std::optional<T> value, Number (*make)(T)) {
    setObject(value ? Object(make(*value)) : Object());
}

// clang-format off
std::optional<double> JSON::optionalDouble() const { return optionalNumeric(&Number::doubleValue); }
void JSON::setOptionalDouble(std::optional<double> value) { setOptionalNumeric(value, &Number::withDouble); }
double JSON::doubleValue() const { return numericValue(&Number::doubleValue); }
// The plain setters have no empty case, so they build the Number directly instead of going through
// setOptionalNumeric.
void JSON::setDoubleValue(double value) { setObject(Object(Number::withDouble(value))); }

std::optional<float> JSON::optionalFloat() const { return optionalNumeric(&Number::floatValue); }
void JSON::setOptionalFloat(std::optional<float> value) { setOptionalNumeric(value, &Number::withFloat); }
float JSON::floatValue() const { return numericValue(&Number::floatValue); }
void JSON::setFloatValue(float value) { setObject(Object(Number::withFloat(value))); }

// Int and Int64 are both std::int64_t but use different Number functions: integerValue and
// withInteger here, longLongValue and longLong factories there. Keep reader and factory paired
// when adding or changing a type.
std::optional<std::int64_t> JSON::optionalInt() const { return optionalNumeric(&Number::integerValue); }
void JSON::setOptionalInt(std::optional<std::int64_t> value) { setOptionalNumeric(value, &Number::withInteger); }
std::int64_t JSON::intValue() const { return numericValue(&Number::integerValue); }
void JSON::setIntValue(std::int64_t value) { setObject(Object(Number::withInteger(value))); }

// The same pairing holds for UInt and UInt64, which share std::uint64_t: this group uses the
// unsignedLong functions, the other the unsignedLongLong ones.
std::optional<std::uint64_t> JSON::optionalUInt() const { return optionalNumeric(&Number::unsignedLongValue); }
void JSON::setOptionalUInt(std::optional<std::uint64_t> value) { setOptionalNumeric(value, &Number::withUnsignedLong); }
std::uint64_t JSON::uIntValue() const { return numericValue(&Number::unsignedLongValue); }
void JSON::setUIntValue(std::uint64_t value) { setObject(Object(Number::withUnsignedLong(value))); }

std::optional<std::int8_t> JSON::optionalInt8() const { return optionalNumeric(&Number::charValue); }
void JSON::setOptionalInt8(std::optional<std::int8_t> value) { setOptionalNumeric(value, &Number::withChar); }
// Text reaches the narrow types by way of a double: "7" gives 7, while "7x" gives 0.
std::int8_t JSON::int8Value() const { return numericValue(&Number::charValue); }
void JSON::setInt8Value(std::int8_t value) { setObject(Object(Number::withChar(value))); }

std::optional<std::uint8_t> JSON::optionalUInt8() const { return optionalNumeric(&Number::unsignedCharValue); }
void JSON::setOptionalUInt8(std::optional<std::uint8_t> value) { setOptionalNumeric(value, &Number::withUnsignedChar); }
std::uint8_t JSON::uInt8Value() const { return numericValue(&Number::unsignedCharValue); }
void JSON::setUInt8Value(std::uint8_t value) { setObject(Object(Number::withUnsignedChar(value))); }

std::optional<std::int16_t> JSON::optionalInt16() const { return optionalNumeric(&Number::shortValue); }
void JSON::setOptionalInt16(std::optional<std::int16_t> value) { setOptionalNumeric(value, &Number::withShort); }
std::int16_t JSON::int16Value() const { return numericValue(&Number::shortValue); }
void JSON::setInt16Value(std::int16_t value) { setObject(Object(Number::withShort(value))); }

std::optional<std::uint16_t> JSON::optionalUInt16() const { return optionalNumeric(&Number::unsignedShortValue); }
void JSON::setOptionalUInt16(std::optional<std::uint16_t> value) { setOptionalNumeric(value, &Number::withUnsignedShort); }
std::uint16_t JSON::uInt16Value() const { return numericValue(&Number::unsignedShortValue); }
void JSON::setUInt16Value(std::uint16_t value) { setObject(Object(Number::withUnsignedShort(value))); }

std::optional<std::int32_t> JSON::optionalInt32() const { return optionalNumeric(&Number::intValue); }
void JSON::setOptionalInt32(std::optional<std::int32_t> value) { setOptionalNumeric(value, &Number::withInt); }
std::int32_t JSON::int32Value() const { return numericValue(&Number::intValue); }
void JSON::setInt32Value(std::int32_t value) { setObject(Object(Number::withInt(value))); }

std::optional<std::uint32_t> JSON::optionalUInt32() const { return optionalNumeric(&Number::unsignedIntValue); }
void JSON::setOptionalUInt32(std::optional<std::uint32_t> value) { setOptionalNumeric(value, &Number::withUnsignedInt); }
std::uint32_t JSON::uInt32Value() const { return numericValue(&Number::unsignedIntValue); }
void JSON::setUInt32Value(std::uint32_t value) { setObject(Object(Number::withUnsignedInt(value))); }

std::optional<std::int64_t> JSON::optionalInt64() const { return optionalNumeric(&Number::longLongValue); }
void JSON::setOptionalInt64(std::optional<std::int64_t> value) { setOptionalNumeric(value, &Number::withLongLong); }
std::int64_t JSON::int64Value() const { return numericValue(&Number::longLongValue); }
void JSON::setInt64Value(std::int64_t value) { setObject(Object(Number::withLongLong(value))); }

std::optional<std::uint64_t> JSON::optionalUInt64() const { return optionalNumeric(&Number::unsignedLongLongValue); }
void JSON::setOptionalUInt64(std::optional<std::uint64_t> value) { setOptionalNumeric(value, &Number::withUnsignedLongLong); }
std::uint64_t JSON::uInt64Value() const { return numericValue(&Number::unsignedLongLongValue); }
void JSON::setUInt64Value(std::uint64_t value) { setObject(Object(Number::withUnsignedLongLong(value))); }
// clang-format on

// Only a list or a map is a document. The writer refuses every content it cannot write with an error of
// its own, so the check of the contents is left to it (one pass instead of two).
std::optional<foundation::Data> JSON::serializedData(unsigned options, foundation::ErrorPtr* error) const {
    // Checked before the writer is called, so a top-level scalar always gets this error. The error
    // pointer may be null, in which case only the nullopt reports the failure.
    if (type_ != Type::Array && type_ != Type::Dictionary) {
        if (error)
            *error = notADocumentError();
        return std::nullopt;
    }
    // The fragments bit is cleared whatever the caller passed, so the writer is held to the same
    // rule as the check above. The other option bits pass through.
    return foundation::JSONSerialization::dataWithJSONObject(
        object(), options & ~unsigned{foundation::JSONWritingOptions::FragmentsAllowed}, error);
}

// Scalars are turned into text here without the writer, so the encoding and the options affect
// only lists and maps. A string comes back as it is stored, without quotes or escapes: the text hi
// gives hi, but a list holding it gives ["hi"].
std::optional<std::string> JSON::serializedString(StringEncoding encoding, unsigned options) const {
    switch (type_) {
    case Type::Null:
        return "null";
    case Type::Unknown:
        return std::nullopt;
    case Type::Number:
        return rawNumber_.stringValue();
    case Type::String:
        return std::string(rawString());
    case Type::Bool:
        return rawNumber_.boolValue() ? "true" : "false";
    case Type::Array:
    case Type::Dictionary:
        break;
    }
    std::optional<foundation::Data> data =
        foundation::JSONSerialization::dataWithJSONObject(object(), options);
    // A container can fail twice: here, when the writer refuses its contents, and in decode, when
    // ASCII was asked for and the output has other characters. Both give nullopt, with no error
    // detail.
    if (!data)
        return std::nullopt;
    return decode(*data, encoding);
}

// "unknown" stands both for a value of type Unknown and for a list or map the writer refused, so
// this always yields text to print. It is meant for display: a bare string has no quotes and
// cannot be parsed back as JSON.
std::string JSON::description() const {
    return serializedString(StringEncoding::UTF8, foundation::JSONWritingOptions::PrettyPrinted)
        .value_or("unknown");
}

// Streams the pretty-printed description, so a list or map can span several lines.
std::ostream& operator<<(std::ostream& stream, const JSON& value) {
    return stream << value.description();
}

} // namespace json
