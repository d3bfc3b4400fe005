#pragma once

#include "platform/foundation/Number.h"
#include "platform/foundation/SharedStorage.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace foundation {

class Object;

/// A shared, copy-on-write list of objects: copies are cheap until one side changes.
class Array {
public:
    Array() = default;
    Array(std::initializer_list<Object> items);
    explicit Array(std::vector<Object> items);

    // Defined below Object: clang instantiates the vector's members here, where Object is still incomplete.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const Object& operator[](std::size_t index) const;
    std::vector<Object>::const_iterator begin() const;
    std::vector<Object>::const_iterator end() const;

    void push_back(Object object);
    void reserve(std::size_t count);
    /// Writable access; detaches from other copies first.
    std::vector<Object>& mutableItems();

    /// Element by element, without recursing on depth.
    bool operator==(const Array& other) const;
    /// Whether both are copies of one list that neither has changed.
    bool sharesStorageWith(const Array& other) const { return items_.sharesBlockWith(other.items_); }

private:
    SharedStorage<std::vector<Object>> items_;
};

/// A shared, copy-on-write map from texts to objects that keeps insertion order and looks keys up in O(1):
/// small maps by a scan of their few entries, larger ones through a hash index.
class Dictionary {
public:
    using Entry = std::pair<std::string, Object>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    /// Takes the entries over in their order; a repeated key keeps its first place and the last value.
    explicit Dictionary(std::vector<Entry> entries);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /// The value under `key`, or nullptr.
    const Object* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    /// Sets `key`; an existing key keeps its place and gets the new value.
    void set(std::string key, Object value);
    void remove(std::string_view key);
    void reserve(std::size_t count);

    /// Equal when both hold the same keys with equal values, in any order; without recursing on depth.
    bool operator==(const Dictionary& other) const;
    /// Whether both are copies of one map that neither has changed.
    bool sharesStorageWith(const Dictionary& other) const { return storage_.sharesBlockWith(other.storage_); }

private:
    // Up to this many entries a scan beats hashing, and most maps (a record from JSON) stay below it.
    static constexpr std::size_t kScannedSize = 16;

    struct Storage {
        std::vector<Entry> entries;
        // Open addressing over entry positions + 1 (0 = free slot); empty while the map is scanned. Built
        // by the writer as the map grows, so concurrent readers of a shared map never build it.
        std::vector<std::size_t> slots;
    };
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    std::size_t position(std::string_view key) const;
    static bool hasRepeatedKey(const std::vector<Entry>& entries);
    static bool rebuildIndex(Storage& storage);
    static bool indexEntry(Storage& storage, std::size_t position);
    Storage& mutableStorage();

    SharedStorage<Storage> storage_;
};

/// Raw bytes.
using Data = std::vector<std::uint8_t>;

/// A point in time, in seconds since 1970-01-01 00:00 UTC.
struct Date {
    double timeIntervalSince1970 = 0;
    bool operator==(const Date&) const = default;
};

/// An object of a kind the graph does not model (a view, a date formatter, ...). Readers that expect
/// only the modelled kinds must treat it as unsupported.
class OtherObject {
public:
    virtual ~OtherObject() = default;
    virtual std::string className() const = 0;
};

/// One node of the platform's object graph: null, number, text, list, map, data, date or another kind.
class Object {
public:
    enum class Kind { Null, Number, String, Array, Dictionary, Data, Date, Other };

    Object() = default;
    Object(std::nullptr_t) {}
    Object(Number number) : value_(number) {}
    Object(std::string text) : value_(std::in_place_type<std::string>, std::move(text)) {}
    Object(const char* text) : Object(std::string(text)) {}
    Object(std::string_view text) : value_(std::in_place_type<std::string>, text) {}
    Object(Array array) : value_(std::move(array)) {}
    Object(Dictionary dictionary) : value_(std::move(dictionary)) {}
    Object(Data data) : value_(std::make_shared<const Data>(std::move(data))) {}
    Object(Date date) : value_(date) {}
    Object(std::shared_ptr<const OtherObject> other) : value_(std::move(other)) {}

    static Object null() { return {}; }
    /// The same object, with a text too long to be held in place moved to a block that copies share.
    static Object shareText(Object object);

    Kind kind() const {
        return value_.index() == kSharedTextIndex ? Kind::String : static_cast<Kind>(value_.index());
    }
    bool isNull() const { return kind() == Kind::Null; }

    // Typed views: nullptr when the object is of another kind.
    const Number* number() const { return std::get_if<Number>(&value_); }
    const std::string* string() const {
        if (const SharedText* shared = std::get_if<SharedText>(&value_))
            return shared->get();
        return std::get_if<std::string>(&value_);
    }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
    const Data* data() const;
    const Date* date() const { return std::get_if<Date>(&value_); }
    const OtherObject* other() const;

    /// Deep equality, without recursing on depth; numbers compare as Number does.
    bool operator==(const Object& other) const;

private:
    // Texts are held in place: one allocation at most (none for short ones) instead of a shared block plus
    // the text's buffer, which is what reading large JSON documents spends its time on. A value that is
    // copied often (a JSON text) shares its long text instead, through shareText.
    using SharedText = SharedStorage<std::string>;
    static constexpr std::size_t kInPlaceTextLength = 15; // what std::string holds without allocating
    static constexpr std::size_t kSharedTextIndex = 8;

    std::variant<std::monostate, Number, std::string, Array, Dictionary, std::shared_ptr<const Data>, Date,
                 std::shared_ptr<const OtherObject>, SharedText>
        value_;
};

inline std::size_t Array::size() const {
    return items_ ? items_->size() : 0;
}
inline const Object& Array::operator[](std::size_t index) const {
    return (*items_)[index];
}
inline std::size_t Dictionary::size() const {
    return storage_ ? storage_->entries.size() : 0;
}

} // namespace foundation
