/*
 * Tells booleans from other numbers by matching value and type encoding against two prototypes,
 * and builds six comparisons on that test. Each comparison first checks whether exactly one side
 * is a boolean, and looks at the numeric order only if that is not so. Two booleans therefore
 * still compare by value.
 */
#include "json/NumberExtensions.h"

namespace json {

namespace {

// The encoding is copied into a string so that later comparisons look at its text and not at the
// pointer; a null pointer becomes none, as a std::string cannot be built from it.
std::optional<std::string> encodingText(const foundation::Number& number) {
    const char* encoding = number.objCType();
    if (encoding == nullptr)
        return std::nullopt;
    return std::string(encoding);
}

bool matchesPrototype(const foundation::Number& number, const std::optional<std::string>& encoding,
                      const foundation::Number& prototype,
                      const std::optional<std::string>& prototypeEncoding) {
    // Both tests are needed: by value alone the integer 1 would pass for true, and by encoding
    // alone so would a number of another value stored with the same encoding.
    return number.compare(prototype) == foundation::ComparisonResult::Same && encoding == prototypeEncoding;
}

// Either side a boolean and the other not: the two are unrelated.
bool mixesBoolWithNumber(const foundation::Number& left, const foundation::Number& right) {
    return isBool(left) != isBool(right);
}

} // namespace

const foundation::Number& boolTruePrototype() {
    // Built on the first call, with initialisation guarded by the language against concurrent
    // callers; later calls return the same object.
    static const foundation::Number prototype = foundation::Number::withBool(true);
    return prototype;
}

const foundation::Number& boolFalsePrototype() {
    static const foundation::Number prototype = foundation::Number::withBool(false);
    return prototype;
}

const std::optional<std::string>& boolTrueEncoding() {
    // Fetching the prototype through its function guarantees that it exists first, whichever
    // accessor is called first.
    static const std::optional<std::string> encoding = encodingText(boolTruePrototype());
    return encoding;
}

const std::optional<std::string>& boolFalseEncoding() {
    static const std::optional<std::string> encoding = encodingText(boolFalsePrototype());
    return encoding;
}

bool isBool(const foundation::Number& number) {
    std::optional<std::string> encoding = encodingText(number);
    return matchesPrototype(number, encoding, boolTruePrototype(), boolTrueEncoding()) ||
           matchesPrototype(number, encoding, boolFalsePrototype(), boolFalseEncoding());
}

bool numbersEqual(const foundation::Number& left, const foundation::Number& right) {
    return !mixesBoolWithNumber(left, right) && left.compare(right) == foundation::ComparisonResult::Same;
}

bool numbersNotEqual(const foundation::Number& left, const foundation::Number& right) {
    // The exact opposite of numbersEqual: for true against the integer 1 the first test already
    // holds, so the values are not compared.
    return mixesBoolWithNumber(left, right) || left.compare(right) != foundation::ComparisonResult::Same;
}

bool numberLess(const foundation::Number& left, const foundation::Number& right) {
    return !mixesBoolWithNumber(left, right) &&
           left.compare(right) == foundation::ComparisonResult::Ascending;
}

bool numberLessOrEqual(const foundation::Number& left, const foundation::Number& right) {
    // The boolean test has to guard this: true and 1 have the same value, which "not Descending"
    // would accept.
    return !mixesBoolWithNumber(left, right) &&
           left.compare(right) != foundation::ComparisonResult::Descending;
}

bool numberGreaterOrEqual(const foundation::Number& left, const foundation::Number& right) {
    return !mixesBoolWithNumber(left, right) &&
           left.compare(right) != foundation::ComparisonResult::Ascending;
}

bool numberGreater(const foundation::Number& left, const foundation::Number& right) {
    return !mixesBoolWithNumber(left, right) &&
           left.compare(right) == foundation::ComparisonResult::Descending;
}

} // namespace json
