/*
 * Wraps one object of a parsed document as a typed value, and reads, writes and walks it by path
 * or position. Construction goes through setObject, which picks the kind and fills the matching
 * payload field; object() is the way back. Path reads go one step at a time and carry the first
 * error along, while path writes copy each level out, change the copy and store it back. Positions
 * cover lists and maps alike, and scalars behave as empty collections.
 */
#include "json/JSON.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/StringConversions.h"

namespace json {

namespace {

foundation::ErrorPtr makeError(std::int64_t code, std::string description) {
    return foundation::Error::make(errorDomain, code, std::move(description));
}

std::string quoted(const std::string& key) {
    return "\"" + key + "\"";
}

} // namespace

JSON::JSON(std::string text) {
    setObject(foundation::Object(std::move(text)));
}

std::string JSON::textOfScalar(char32_t scalar) {
    // Surrogates and values above the Unicode range have no UTF-8 form, so they become the
    // replacement character: 0xD800 gives U+FFFD, while 0x1F600 passes unchanged.
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
        scalar = 0xFFFD;
    std::string text;
    foundation::StringConversions::appendUTF8(text, scalar);
    return text;
}

JSON::JSON(std::initializer_list<JSON> elements) {
    foundation::Array array;
    array.reserve(elements.size());
    // Only payloads are collected, so an element's error is lost and an Unknown element becomes
    // null in the list.
    for (const JSON& element : elements)
        array.push_back(element.object());
    setObject(foundation::Object(std::move(array)));
}

JSON JSON::dictionary(std::initializer_list<std::pair<std::string, JSON>> entries) {
    foundation::Dictionary dictionary;
    dictionary.reserve(entries.size());
    for (const auto& [key, value] : entries)
        dictionary.set(key, value.object());
    return initWithObject(foundation::Object(std::move(dictionary)));
}

JSON JSON::initWithData(std::span<const std::uint8_t> data, unsigned options, foundation::ErrorPtr* error) {
    std::optional<foundation::Object> object =
        foundation::JSONSerialization::JSONObjectWithData(data, options, error);
    if (!object)
        return nullValue();
    return initWithObject(std::move(*object));
}

JSON JSON::initWithData(std::string_view text, unsigned options, foundation::ErrorPtr* error) {
    // The text is viewed as bytes in place, not copied.
    return initWithData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        options, error);
}

JSON JSON::initWithObject(foundation::Object object) {
    JSON value;
    value.setObject(std::move(object));
    return value;
}

JSON JSON::initWithArray(const std::vector<JSON>& elements) {
    foundation::Array array;
    array.reserve(elements.size());
    for (const JSON& element : elements)
        array.push_back(element.object());
    return initWithObject(foundation::Object(std::move(array)));
}

JSON JSON::initWithDictionary(const std::map<std::string, JSON>& entries) {
    foundation::Dictionary dictionary;
    dictionary.reserve(entries.size());
    for (const auto& [key, value] : entries)
        dictionary.set(key, value.object());
    return initWithObject(foundation::Object(std::move(dictionary)));
}

std::optional<JSON> JSON::initWithRawValue(foundation::Object object) {
    JSON value = initWithObject(std::move(object));
    if (value.type_ == Type::Unknown)
        return std::nullopt;
    return value;
}

foundation::Object JSON::object() const {
    switch (type_) {
    // Bool and Number share one field. The number itself still tells whether it is a boolean, so
    // passing the result to setObject gives the same kind again.
    case Type::Number:
    case Type::Bool:
        return foundation::Object(rawNumber_);
    case Type::String:
        return rawString_;
    case Type::Array:
        return foundation::Object(rawArray_);
    case Type::Dictionary:
        return foundation::Object(rawDictionary_);
    case Type::Null:
    case Type::Unknown:
        break;
    }
    return rawNull();
}

const foundation::Object& JSON::rawNull() const {
    static const foundation::Object null;
    return null;
}

// The order of the tests is the kind decision: numbers before texts, the null object before lists, lists
// before maps. Every map of the object graph has text keys.
void JSON::setObject(foundation::Object object) {
    // Only the new kind's field is overwritten below. The payload of an earlier kind stays in its
    // own field, so readers have to check type_ first.
    error_.reset();
    switch (object.kind()) {
    case foundation::Object::Kind::Number:
        rawNumber_ = *object.number();
        // Booleans arrive as numbers in the object graph and are told apart here; without this
        // test true would be read as a Number.
        type_ = isBool(rawNumber_) ? Type::Bool : Type::Number;
        return;
    case foundation::Object::Kind::String:
        rawString_ = *object.string();
        type_ = Type::String;
        return;
    case foundation::Object::Kind::Null:
        type_ = Type::Null;
        return;
    case foundation::Object::Kind::Array:
        rawArray_ = *object.array();
        type_ = Type::Array;
        return;
    case foundation::Object::Kind::Dictionary:
        rawDictionary_ = *object.dictionary();
        type_ = Type::Dictionary;
        return;
    // These kinds have no JSON counterpart. No payload is kept, so object() later gives null for
    // them.
    case foundation::Object::Kind::Data:
    case foundation::Object::Kind::Date:
    case foundation::Object::Kind::Other:
        break;
    }
    type_ = Type::Unknown;
    error_ = makeError(errorUnsupportedType, "It is a unsupported type");
}

JSON JSON::nullWithError(foundation::ErrorPtr error) {
    JSON value;
    value.error_ = std::move(error);
    return value;
}

JSON JSON::indexStep(std::int64_t index) const {
    if (type_ != Type::Array) {
        // An error from an earlier step wins over a new wrong-type error. With {"a": 1} and the
        // path "b", 0, the result reports that "b" does not exist, not that it is no array.
        if (error_)
            return nullWithError(error_);
        return nullWithError(
            makeError(errorWrongType, "Array[" + std::to_string(index) + "] failure, It is not an array"));
    }
    // The sign is tested before the cast to unsigned. In a list of 3 elements, 2 is the last valid
    // index; 3 and -1 both give the out-of-bounds error.
    if (index < 0 || static_cast<std::uint64_t>(index) >= rawArray_.size())
        return nullWithError(
            makeError(errorIndexOutOfBounds, "Array[" + std::to_string(index) + "] is out of bounds"));
    return initWithObject(rawArray_[static_cast<std::size_t>(index)]);
}

JSON JSON::keyStep(const std::string& key) const {
    if (type_ != Type::Dictionary) {
        if (error_)
            return nullWithError(error_);
        return nullWithError(
            makeError(errorWrongType, "Dictionary[" + quoted(key) + "] failure, It is not an dictionary"));
    }
    // A key that is present with a null value gives Null without an error; only a missing key sets
    // one. The error is thus what tells the two apart.
    if (const foundation::Object* found = rawDictionary_.find(key))
        return initWithObject(*found);
    return nullWithError(makeError(errorKeyNotFound, "Dictionary[" + quoted(key) + "] does not exist"));
}

JSON JSON::step(const JSONSubscriptType& element) const {
    return element.isKey() ? keyStep(element.key()) : indexStep(element.index());
}

JSON JSON::subscriptPath(const std::vector<JSONSubscriptType>& path) const {
    // An empty path gives a copy of the value itself, with any error it carries.
    if (path.empty())
        return *this;
    JSON current = step(path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        current = current.step(path[i]);
    return current;
}

// Replaces existing elements only. An index equal to the size is refused, so a list cannot be
// extended this way.
void JSON::storeIndex(std::int64_t index, const JSON& newValue) {
    if (type_ != Type::Array || newValue.error_ || index < 0 ||
        static_cast<std::uint64_t>(index) >= rawArray_.size())
        return;
    rawArray_.replace(static_cast<std::size_t>(index), newValue.object());
}

// Unlike the list form, this accepts a key that is not there yet and adds it.
void JSON::storeKey(const std::string& key, const JSON& newValue) {
    if (type_ != Type::Dictionary || newValue.error_)
        return;
    rawDictionary_.set(key, newValue.object());
}

void JSON::store(const JSONSubscriptType& element, const JSON& newValue) {
    if (element.isKey())
        storeKey(element.key(), newValue);
    else
        storeIndex(element.index(), newValue);
}

// Each level is read out, changed and stored back; a missing level reads as a Null value with an error,
// which the store-back refuses, so no container is ever created on the way.
void JSON::storePath(std::span<const JSONSubscriptType> path, const JSON& newValue) {
    if (path.empty())
        return;
    // The inner value is a copy, so changes to it reach this value only through the store at the
    // end. Setting 9 at "a", 1 in {"a": [1, 2]} copies out the list, replaces its second element
    // to get [1, 9], and stores that list under "a" again.
    JSON inner = step(path.front());
    // On the last step setObject clears the lookup error of a missing key, so the store goes
    // through and the key is created. An index outside the list is still stopped by the range
    // check in storeIndex. Because only the payload is taken, a new value that carries an error is
    // written as null.
    if (path.size() == 1)
        inner.setObject(newValue.object());
    else
        inner.storePath(path.subspan(1), newValue);
    store(path.front(), inner);
}

void JSON::setSubscriptPath(const std::vector<JSONSubscriptType>& path, const JSON& newValue) {
    storePath(path, newValue);
}

// Kinds other than lists and maps give the unknown position here and in endIndex, so a loop over
// them has nothing to visit.
JSONIndex JSON::startIndex() const {
    switch (type_) {
    case Type::Array:
        return JSONIndex::arrayPosition(0);
    case Type::Dictionary:
        return JSONIndex::dictionaryPosition(0);
    default:
        return JSONIndex::unknownPosition();
    }
}

// One past the last element: a list of 3 ends at position 3, which elementAt does not accept as an
// element.
JSONIndex JSON::endIndex() const {
    switch (type_) {
    case Type::Array:
        return JSONIndex::arrayPosition(static_cast<std::int64_t>(rawArray_.size()));
    case Type::Dictionary:
        return JSONIndex::dictionaryPosition(rawDictionary_.size());
    default:
        return JSONIndex::unknownPosition();
    }
}

// The position must be of the same sort as the value and within range. A list position used on a
// map, or an end position, falls through to the empty pair.
JSON::Element JSON::elementAt(const JSONIndex& position) const {
    if (type_ == Type::Dictionary && position.dictionaryIndex() &&
        *position.dictionaryIndex() < rawDictionary_.size()) {
        // The names refer to the stored entry, and the returned pair holds its own key and value.
        // Map positions count entries in the dictionary's own iteration order.
        const auto& [key, value] =
            *(rawDictionary_.begin() + static_cast<std::ptrdiff_t>(*position.dictionaryIndex()));
        return {key, initWithObject(value)};
    }
    if (type_ == Type::Array && position.arrayIndex() && *position.arrayIndex() >= 0 &&
        static_cast<std::uint64_t>(*position.arrayIndex()) < rawArray_.size()) {
        std::int64_t index = *position.arrayIndex();
        // List elements get their index as key text, so the third element comes with "2".
        return {std::to_string(index), initWithObject(rawArray_[static_cast<std::size_t>(index)])};
    }
    return {std::string(), nullValue()};
}

// Counts direct children only, so a text gives 0 whatever its length.
std::int64_t JSON::count() const {
    switch (type_) {
    case Type::Array:
        return static_cast<std::int64_t>(rawArray_.size());
    case Type::Dictionary:
        return static_cast<std::int64_t>(rawDictionary_.size());
    default:
        return 0;
    }
}

// The pair is built anew on each dereference. The iterator keeps a plain pointer to the value it
// walks, so that value must outlive it, and a default-constructed iterator must not be
// dereferenced.
JSON::Element JSON::Iterator::operator*() const {
    return owner_->elementAt(position_);
}

} // namespace json
