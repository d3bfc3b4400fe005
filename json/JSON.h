#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/URL.h"

#include "json/JSONErrors.h"
#include "json/JSONGenerator.h"
#include "json/JSONIndex.h"
#include "json/JSONSubscriptType.h"
#include "json/NumberExtensions.h"
#include "json/Type.h"
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace json {

/// A single Unicode scalar written as a character literal; it makes a text, not a number.
template <typename T>
concept UnicodeScalarLiteral = std::same_as<T, char8_t> || std::same_as<T, char16_t> ||
    std::same_as<T, char32_t> || std::same_as<T, wchar_t>;

/// Integers that a JSON literal takes as a platform word: not bool, no character type, nothing it cannot
/// hold.
template <typename T>
concept IntegerLiteral =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !UnicodeScalarLiteral<T> &&
    (std::signed_integral<T> || sizeof(T) < sizeof(std::int64_t));

/// Unsigned integers too wide for the signed platform word: kept as unsigned numbers.
template <typename T>
concept WideUnsignedLiteral = std::unsigned_integral<T> && !std::same_as<T, bool> &&
                              !UnicodeScalarLiteral<T> && sizeof(T) >= sizeof(std::int64_t);

class JSON;

/// Path steps followed by one value: the separate-arguments form of the path setter.
template <typename... Arguments> constexpr bool isStepsThenValue() {
    if constexpr (sizeof...(Arguments) < 2) {
        return false;
    } else {
        using All = std::tuple<Arguments...>;
        constexpr std::size_t steps = sizeof...(Arguments) - 1;
        return []<std::size_t... Step>(std::index_sequence<Step...>) {
            return (std::constructible_from<JSONSubscriptType, std::tuple_element_t<Step, All>> && ...) &&
                   std::convertible_to<std::tuple_element_t<steps, All>, JSON>;
        }
        (std::make_index_sequence<steps>());
    }
}

/// Text encodings a serialized list or map can be decoded into.
enum class StringEncoding { UTF8, ASCII };

/// One value of a JSON document's object graph. Reading never fails: a lookup that cannot be satisfied
/// gives a Null value carrying an error, and an object of no supported kind an Unknown value with one.
///
/// Literals: `JSON j = {1, "a", true}` is a list; maps are written `JSON::dictionary({{"k", 1}})`. Because
/// braces make a list, copy a value with parentheses or `=`, not `JSON{other}` (a one-element list).
class JSON {
public:
    using Element = std::pair<std::string, JSON>;

    // The literal forms.
    JSON() = default;
    JSON(std::nullptr_t) {}
    JSON(std::string text);
    JSON(const char* text) : JSON(std::string(text)) {}
    JSON(std::string_view text) : JSON(std::string(text)) {}
    template <IntegerLiteral Integer>
    JSON(Integer value) : JSON(foundation::Number::withInteger(static_cast<std::int64_t>(value))) {}
    template <WideUnsignedLiteral Integer>
    JSON(Integer value) : JSON(foundation::Number::withUnsignedLongLong(static_cast<std::uint64_t>(value))) {}
    /// A text of that one character; a value that is no Unicode scalar (a lone surrogate) gives U+FFFD.
    template <UnicodeScalarLiteral Character> JSON(Character scalar) : JSON(textOfScalar(char32_t(scalar))) {}
    /// A pointer is no literal: without this it would silently become a Bool.
    template <typename T>
    requires(!std::same_as<std::remove_cv_t<T>, char>) JSON(T*)
    = delete;
    JSON(bool value) : JSON(foundation::Number::withBool(value)) {}
    JSON(double value) : JSON(foundation::Number::withDouble(value)) {}
    /// A list literal.
    JSON(std::initializer_list<JSON> elements);

    static JSON array(std::initializer_list<JSON> elements) { return JSON(elements); }
    /// A map literal, filled in order: a repeated key replaces the earlier value.
    static JSON dictionary(std::initializer_list<std::pair<std::string, JSON>> entries);

    /// Parses with JSONSerialization; a document it rejects gives a Null value without error, and the
    /// parser's error only reaches `error`. The default options allow a scalar at the top level.
    static JSON initWithData(std::span<const std::uint8_t> data, unsigned options = 4,
                             foundation::ErrorPtr* error = nullptr);
    static JSON initWithData(std::string_view text, unsigned options = 4,
                             foundation::ErrorPtr* error = nullptr);
    static JSON initWithObject(foundation::Object object);
    /// Always a list: elements that carry an error contribute the null object.
    static JSON initWithArray(const std::vector<JSON>& elements);
    static JSON initWithDictionary(const std::map<std::string, JSON>& entries);
    static JSON nullValue() { return JSON(); }
    /// None for an object of no supported kind.
    static std::optional<JSON> initWithRawValue(foundation::Object object);

    foundation::Object rawValue() const { return object(); }
    /// The payload as an object of the graph; the null object for Null and Unknown values.
    foundation::Object object() const;
    /// Decides the kind and stores the payload; clears the error unless the object is unsupported.
    void setObject(foundation::Object object);
    Type type() const { return type_; }
    const foundation::ErrorPtr& error() const { return error_; }

    // The stored payloads; only the one the kind selects is meaningful.
    const foundation::Array& rawArray() const { return rawArray_; }
    const foundation::Dictionary& rawDictionary() const { return rawDictionary_; }
    std::string_view rawString() const { return rawString_.view(); }
    const foundation::Number& rawNumber() const { return rawNumber_; }
    /// Every null object is the same, so one serves every value.
    const foundation::Object& rawNull() const;

    /// The value at the path; a failed step gives a Null value with an error that later steps hand on.
    JSON subscriptPath(const std::vector<JSONSubscriptType>& path) const;
    template <typename... Steps>
    requires(sizeof...(Steps) > 0 && (std::constructible_from<JSONSubscriptType, Steps> && ...)) JSON
        subscriptPath(Steps&&... steps)
    const {
        return subscriptPath(
            std::vector<JSONSubscriptType>{JSONSubscriptType(std::forward<Steps>(steps))...});
    }
    /// Writes `newValue`'s payload at the path through containers that exist; a path that does not fit the
    /// value's shape changes nothing.
    void setSubscriptPath(const std::vector<JSONSubscriptType>& path, const JSON& newValue);
    /// The same with the steps as separate arguments and the new value last: `setSubscriptPath("a", 0, v)`.
    template <typename... Arguments>
    requires(isStepsThenValue<Arguments...>()) void setSubscriptPath(Arguments&&... arguments) {
        auto all = std::forward_as_tuple(std::forward<Arguments>(arguments)...);
        [&]<std::size_t... Step>(std::index_sequence<Step...>) {
            setSubscriptPath(std::vector<JSONSubscriptType>{JSONSubscriptType(std::get<Step>(all))...},
                             JSON(std::get<sizeof...(Arguments) - 1>(all)));
        }
        (std::make_index_sequence<sizeof...(Arguments) - 1>());
    }

    // Containers.
    std::optional<std::vector<JSON>> optionalArray() const;
    std::vector<JSON> arrayValue() const;
    std::optional<foundation::Array> arrayObject() const;
    void setArrayObject(std::optional<foundation::Array> array);
    std::optional<std::map<std::string, JSON>> optionalDictionary() const;
    std::map<std::string, JSON> dictionaryValue() const;
    std::optional<foundation::Dictionary> dictionaryObject() const;
    void setDictionaryObject(std::optional<foundation::Dictionary> dictionary);

    // Scalars. Assigning none makes the value Null.
    std::optional<bool> optionalBool() const;
    void setOptionalBool(std::optional<bool> value);
    bool boolValue() const;
    void setBoolValue(bool value);
    std::optional<std::string> optionalString() const;
    void setOptionalString(std::optional<std::string> value);
    std::string stringValue() const;
    void setStringValue(std::string value);
    std::optional<foundation::Number> optionalNumber() const;
    void setOptionalNumber(std::optional<foundation::Number> value);
    /// A text counts only when the whole of it (apart from white space) is one number; else 0.0.
    foundation::Number numberValue() const;
    void setNumberValue(foundation::Number value);
    std::optional<foundation::Object> optionalNull() const;
    /// Makes the value Null, whatever is passed.
    void setOptionalNull(std::optional<foundation::Object> value);
    /// The text percent-encoded for a query, then as an address.
    std::optional<foundation::URL> optionalURL() const;
    void setOptionalURL(std::optional<foundation::URL> value);

    // Numbers at every width: the optional form reads only Number and Bool values, the default form
    // also reads a text and gives 0 for the rest.
    std::optional<double> optionalDouble() const;
    void setOptionalDouble(std::optional<double> value);
    double doubleValue() const;
    void setDoubleValue(double value);
    std::optional<float> optionalFloat() const;
    void setOptionalFloat(std::optional<float> value);
    float floatValue() const;
    void setFloatValue(float value);
    std::optional<std::int64_t> optionalInt() const;
    void setOptionalInt(std::optional<std::int64_t> value);
    std::int64_t intValue() const;
    void setIntValue(std::int64_t value);
    std::optional<std::uint64_t> optionalUInt() const;
    void setOptionalUInt(std::optional<std::uint64_t> value);
    std::uint64_t uIntValue() const;
    void setUIntValue(std::uint64_t value);
    std::optional<std::int8_t> optionalInt8() const;
    void setOptionalInt8(std::optional<std::int8_t> value);
    std::int8_t int8Value() const;
    void setInt8Value(std::int8_t value);
    std::optional<std::uint8_t> optionalUInt8() const;
    void setOptionalUInt8(std::optional<std::uint8_t> value);
    std::uint8_t uInt8Value() const;
    void setUInt8Value(std::uint8_t value);
    std::optional<std::int16_t> optionalInt16() const;
    void setOptionalInt16(std::optional<std::int16_t> value);
    std::int16_t int16Value() const;
    void setInt16Value(std::int16_t value);
    std::optional<std::uint16_t> optionalUInt16() const;
    void setOptionalUInt16(std::optional<std::uint16_t> value);
    std::uint16_t uInt16Value() const;
    void setUInt16Value(std::uint16_t value);
    std::optional<std::int32_t> optionalInt32() const;
    void setOptionalInt32(std::optional<std::int32_t> value);
    std::int32_t int32Value() const;
    void setInt32Value(std::int32_t value);
    std::optional<std::uint32_t> optionalUInt32() const;
    void setOptionalUInt32(std::optional<std::uint32_t> value);
    std::uint32_t uInt32Value() const;
    void setUInt32Value(std::uint32_t value);
    std::optional<std::int64_t> optionalInt64() const;
    void setOptionalInt64(std::optional<std::int64_t> value);
    std::int64_t int64Value() const;
    void setInt64Value(std::int64_t value);
    std::optional<std::uint64_t> optionalUInt64() const;
    void setOptionalUInt64(std::optional<std::uint64_t> value);
    std::uint64_t uInt64Value() const;
    void setUInt64Value(std::uint64_t value);

    /// The value as a JSON document (a list or map only); fails with the writer's error or, for any other
    /// kind, an error of our own, without stopping.
    std::optional<foundation::Data> serializedData(unsigned options = 0,
                                                   foundation::ErrorPtr* error = nullptr) const;
    /// Scalars as bare text (a text unquoted), lists and maps as the writer's document; none for Unknown and
    /// for anything the writer refuses.
    std::optional<std::string> serializedString(StringEncoding encoding = StringEncoding::UTF8,
                                                unsigned options = 1) const;
    /// The pretty-printed text, or "unknown".
    std::string description() const;
    std::string debugDescription() const { return description(); }
    friend std::ostream& operator<<(std::ostream& stream, const JSON& value);
    /// True exactly when boolValue() is.
    explicit operator bool() const { return boolValue(); }

    // Values of different kinds are unrelated. Numbers follow the boolean rule, texts compare in byte
    // order when both are ASCII and by canonical collation otherwise; Bool, Array, Dictionary and Null
    // values have no order (<= and >= mean equality); Unknown equals nothing, not even itself.
    friend bool operator==(const JSON& left, const JSON& right);
    friend bool operator<(const JSON& left, const JSON& right);
    friend bool operator<=(const JSON& left, const JSON& right);
    friend bool operator>=(const JSON& left, const JSON& right);
    friend bool operator>(const JSON& left, const JSON& right);

    // A collection of (key, value) pairs: list elements keyed "0", "1", ..., map entries by key; every
    // other kind is empty.
    JSONIndex startIndex() const;
    JSONIndex endIndex() const;
    /// The pair at an element position of this value; ("", a Null value) for any other position.
    Element elementAt(const JSONIndex& position) const;
    bool isEmpty() const { return count() == 0; }
    std::int64_t count() const;
    std::int64_t underestimatedCount() const { return count(); }
    JSONGenerator generate() const { return JSONGenerator(type_, rawArray_, rawDictionary_); }

    /// Range-for over the pairs by position.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = Element;

        Iterator() = default;
        Iterator(const JSON* owner, JSONIndex position) : owner_(owner), position_(position) {}
        Element operator*() const;
        Iterator& operator++() {
            ++position_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++position_;
            return before;
        }
        bool operator==(const Iterator& other) const { return position_ == other.position_; }

    private:
        const JSON* owner_ = nullptr;
        JSONIndex position_ = JSONIndex::unknownPosition();
    };
    Iterator begin() const { return Iterator(this, startIndex()); }
    Iterator end() const { return Iterator(this, endIndex()); }

private:
    explicit JSON(foundation::Number number) { setObject(foundation::Object(number)); }
    static std::string textOfScalar(char32_t scalar);
    static JSON nullWithError(foundation::ErrorPtr error);

    JSON indexStep(std::int64_t index) const;
    JSON keyStep(const std::string& key) const;
    JSON step(const JSONSubscriptType& element) const;
    void storeIndex(std::int64_t index, const JSON& newValue);
    void storeKey(const std::string& key, const JSON& newValue);
    void store(const JSONSubscriptType& element, const JSON& newValue);
    void storePath(std::span<const JSONSubscriptType> path, const JSON& newValue);

    template <typename T> std::optional<T> optionalNumeric(T (foundation::Number::*read)() const) const;
    template <typename T> T numericValue(T (foundation::Number::*read)() const) const;
    template <typename T> void setOptionalNumeric(std::optional<T> value, foundation::Number (*make)(T));

    foundation::Array rawArray_;
    foundation::Dictionary rawDictionary_;
    // Shared by copies, and with the document it was read from.
    foundation::Text rawString_;
    foundation::Number rawNumber_;
    Type type_ = Type::Null;
    foundation::ErrorPtr error_;
};

} // namespace json
