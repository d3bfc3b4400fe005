#pragma once

#include "platform/foundation/DocumentArena.h"
#include "platform/foundation/KeyList.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/SharedStorage.h"

#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

class Object;

/// The 16 bytes that every text, list, map and boxed payload of the object graph is: its kind, where its
/// payload lives, and where in that place. A payload lives in these bytes (a short text), in the arena of
/// the document it was read from (shared by every value of that document, and never changed), or in a
/// block of its own that copies share until one of them changes it. The address sits at bytes 8 to 15,
/// where leak checkers look for it.
class alignas(8) PayloadRef {
public:
    PayloadRef(const PayloadRef& other) noexcept : tag_(other.tag_), form_(other.form_) {
        copyRest(other);
        if (holdsBlock())
            owner()->retain();
    }
    PayloadRef(PayloadRef&& other) noexcept : tag_(other.tag_), form_(other.form_) {
        copyRest(other);
        other.form_ = kInPlace;
        std::memset(other.rest_, 0, sizeof other.rest_);
    }
    PayloadRef& operator=(const PayloadRef& other) noexcept {
        PayloadRef copy(other);
        swap(copy);
        return *this;
    }
    PayloadRef& operator=(PayloadRef&& other) noexcept {
        PayloadRef moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~PayloadRef() {
        if (holdsBlock())
            owner()->release();
    }

protected:
    // The form byte: below kInArena the payload is in place (for a text, its length).
    static constexpr std::uint8_t kInPlace = 0;
    static constexpr std::uint8_t kInArena = 0xFE;
    static constexpr std::uint8_t kOwnBlock = 0xFF;

    explicit PayloadRef(std::uint8_t tag) noexcept : tag_(tag), form_(kInPlace), rest_{} {}
    /// Takes over one reference of `block`.
    PayloadRef(std::uint8_t tag, SharedBlock* block) noexcept
        : PayloadRef(tag, kOwnBlock, reinterpret_cast<std::uintptr_t>(block), 0, 0) {}
    /// The payload at `offset` of an arena's chunk, for a node inside that arena: it holds no reference, as
    /// the arena outlives it.
    PayloadRef(std::uint8_t tag, ArenaChunk* chunk, std::uint32_t offset, std::uint32_t count) noexcept
        : PayloadRef(tag, kInArena, reinterpret_cast<std::uintptr_t>(chunk), offset, count) {}
    PayloadRef(std::uint8_t tag, std::uint8_t form, std::uintptr_t bits, std::uint32_t offset,
               std::uint32_t count) noexcept
        : tag_(tag), form_(form) {
        static_assert(DocumentArena::kChunkSize <= 0xFFFF, "offsets in a chunk are 16 bits wide");
        auto shortOffset = static_cast<std::uint16_t>(offset);
        std::memcpy(rest_ + kOffsetAt, &shortOffset, sizeof shortOffset);
        std::memcpy(rest_ + kCountAt, &count, sizeof count);
        std::memcpy(rest_ + kPointerAt, &bits, sizeof bits);
    }

    bool holdsBlock() const { return form_ >= kInArena; }
    bool inArena() const { return form_ == kInArena; }
    std::uintptr_t pointerBits() const {
        std::uintptr_t bits;
        std::memcpy(&bits, rest_ + kPointerAt, sizeof bits);
        return bits;
    }
    SharedBlock* block() const { return reinterpret_cast<SharedBlock*>(pointerBits()); }
    const ArenaChunk* chunk() const { return reinterpret_cast<const ArenaChunk*>(pointerBits()); }
    /// What keeps the payload alive: the arena of its document, or its own block.
    SharedBlock* owner() const { return inArena() ? chunk()->arena : block(); }
    const char* placed() const { return DocumentArena::at(chunk(), offset()); }
    std::uint32_t offset() const {
        std::uint16_t value;
        std::memcpy(&value, rest_ + kOffsetAt, sizeof value);
        return value;
    }
    std::uint32_t count() const {
        std::uint32_t value;
        std::memcpy(&value, rest_ + kCountAt, sizeof value);
        return value;
    }
    /// Both hold the same payload in the same place (or are both empty).
    bool samePayloadAs(const PayloadRef& other) const {
        if (form_ != other.form_)
            return false;
        return !holdsBlock()
                   ? form_ == kInPlace
                   : pointerBits() == other.pointerBits() && (!inArena() || offset() == other.offset());
    }
    void swap(PayloadRef& other) noexcept {
        std::swap(form_, other.form_);
        std::swap(rest_, other.rest_);
    }

    std::uint8_t tag_;
    std::uint8_t form_;
    unsigned char rest_[14];

private:
    // Positions in rest_, which starts at byte 2.
    static constexpr std::size_t kOffsetAt = 0;
    static constexpr std::size_t kCountAt = 2;
    static constexpr std::size_t kPointerAt = 6;

    // In the pieces a placed payload is made of, so that the bytes of a node just made reach its copy
    // straight from the stores that made it, without waiting for them to land.
    void copyRest(const PayloadRef& other) noexcept {
        std::memcpy(rest_ + kOffsetAt, other.rest_ + kOffsetAt, kCountAt - kOffsetAt);
        std::memcpy(rest_ + kCountAt, other.rest_ + kCountAt, kPointerAt - kCountAt);
        std::memcpy(rest_ + kPointerAt, other.rest_ + kPointerAt, sizeof rest_ - kPointerAt);
    }
};

/// An immutable text of the object graph, shared by copies: up to 14 bytes in place, a longer one in its
/// document's arena or in a block of its own.
class Text : public PayloadRef {
public:
    static constexpr std::size_t kInPlaceLength = 14;

    Text() noexcept : PayloadRef(kTag) {}
    Text(std::string_view text);
    Text(const char* text) : Text(std::string_view(text)) {}
    Text(const std::string& text) : Text(std::string_view(text)) {}
    /// The text of `length` bytes at `offset` of `arena`, for a node inside that arena: it holds no
    /// reference.
    static Text placedIn(ArenaChunk* chunk, std::uint32_t offset, std::uint32_t length) {
        return Text(chunk, offset, length);
    }
    /// A copy of `text` for a node inside `arena`: in place when short enough, else in the arena.
    static Text placedCopy(DocumentArena& arena, std::string_view text);
    /// Bytes placedCopy() takes in an arena for a text of `length` bytes: whole words, so that what follows
    /// needs no padding and an arena can be sized exactly.
    static std::size_t placedBytes(std::size_t length) {
        return length <= kInPlaceLength ? 0 : (length + 7) & ~std::size_t{7};
    }
    /// A text of at most kInPlaceLength bytes, at an address where kInPlaceLength bytes can be read.
    struct RoomyBytes {
        const char* bytes;
        std::size_t length;
    };
    /// Two word loads instead of a copy of varying length. Made where it stays: a copy of its fresh bytes
    /// would wait for them to be stored.
    explicit Text(RoomyBytes text) noexcept;

    std::string_view view() const;
    operator std::string_view() const { return view(); }
    /// For callers that keep a text of their own.
    operator std::string() const { return str(); }
    const char* data() const { return view().data(); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }
    std::string str() const { return std::string(view()); }

    /// Texts in place are equal exactly when their bytes are (the unused ones are zero), and never equal to
    /// a longer text held elsewhere.
    friend bool operator==(const Text& left, const Text& right) {
        if (left.form_ < kInArena || right.form_ < kInArena)
            return left.form_ == right.form_ && std::memcmp(left.rest_, right.rest_, sizeof left.rest_) == 0;
        return left.view() == right.view();
    }
    friend bool operator==(const Text& left, std::string_view right) {
        if (left.form_ < kInArena)
            return left.form_ == right.size() && sameShortBytes(left.rest_, right.data(), right.size());
        return left.view() == right;
    }
    friend bool operator==(const Text& left, const char* right) { return left.view() == right; }
    friend bool operator==(const Text& left, const std::string& right) { return left.view() == right; }
    friend std::strong_ordering operator<=>(const Text& left, const Text& right) {
        return left.view() <=> right.view();
    }
    friend std::strong_ordering operator<=>(const Text& left, std::string_view right) {
        return left.view() <=> right;
    }
    friend std::ostream& operator<<(std::ostream& stream, const Text& text);

private:
    static constexpr std::uint8_t kTag = 2;
    explicit Text(SharedBlock* block) : PayloadRef(kTag, block) {}
    // Compares `length` bytes (at most 16) in two overlapping loads a side, where a call to compare them
    // would cost more than the comparison: keys are matched against key lists this way.
    static bool sameShortBytes(const unsigned char* left, const char* right, std::size_t length) {
        if (length >= 8)
            return ((loaded<std::uint64_t>(left) ^ loaded<std::uint64_t>(right)) |
                    (loaded<std::uint64_t>(left + length - 8) ^ loaded<std::uint64_t>(right + length - 8))) ==
                   0;
        if (length >= 4)
            return ((loaded<std::uint32_t>(left) ^ loaded<std::uint32_t>(right)) |
                    (loaded<std::uint32_t>(left + length - 4) ^ loaded<std::uint32_t>(right + length - 4))) ==
                   0;
        return length == 0 || (left[0] == static_cast<unsigned char>(right[0]) &&
                               left[length / 2] == static_cast<unsigned char>(right[length / 2]) &&
                               left[length - 1] == static_cast<unsigned char>(right[length - 1]));
    }
    template <typename Word> static Word loaded(const void* bytes) {
        Word word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    Text(ArenaChunk* chunk, std::uint32_t offset, std::uint32_t length)
        : PayloadRef(kTag, chunk, offset, length) {}
};

inline Text::Text(RoomyBytes text) noexcept : PayloadRef(kTag) {
    static_assert(std::endian::native == std::endian::little, "the first bytes of a word are its low ones");
    static_assert(kInPlaceLength == 14, "two words, overlapping by two bytes, cover the text");
    auto lowBytes = [](std::size_t count) {
        return count >= sizeof(std::uint64_t) ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
    };
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, text.bytes, sizeof head);
    std::memcpy(&tail, text.bytes + 6, sizeof tail);
    // The bytes past the text are cleared, as equality of texts in place compares them all.
    head &= lowBytes(text.length);
    tail &= lowBytes(text.length > 6 ? text.length - 6 : 0);
    form_ = static_cast<std::uint8_t>(text.length);
    std::memcpy(rest_, &head, sizeof head);
    std::memcpy(rest_ + 6, &tail, sizeof tail);
}

inline std::string operator+(std::string left, const Text& right) {
    return left.append(right.view());
}
inline std::string operator+(const Text& left, std::string_view right) {
    return left.str().append(right);
}

/// A shared, copy-on-write list of objects: copies are cheap until one side changes.
class Array : public PayloadRef {
public:
    Array() noexcept : PayloadRef(kTag) {}
    Array(std::initializer_list<Object> items);
    explicit Array(std::vector<Object> items);
    /// The `count` objects at `offset` of `arena`, for a node inside that arena: it holds no reference.
    static Array placedIn(ArenaChunk* chunk, std::uint32_t offset, std::uint32_t count) {
        return Array(chunk, offset, count);
    }

    // Defined below Object, which they need complete.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const Object* data() const;
    const Object& operator[](std::size_t index) const;
    const Object* begin() const { return data(); }
    const Object* end() const;

    void push_back(Object object);
    void reserve(std::size_t count);
    /// Replaces the object at `index` (below size()); detaches from other copies first.
    void replace(std::size_t index, Object object);

    /// Element by element, without recursing on depth.
    bool operator==(const Array& other) const;
    /// Whether both are copies of one list that neither has changed.
    bool sharesStorageWith(const Array& other) const { return samePayloadAs(other); }

private:
    static constexpr std::uint8_t kTag = 3;
    Array(ArenaChunk* chunk, std::uint32_t offset, std::uint32_t count)
        : PayloadRef(kTag, chunk, offset, count) {}
    /// Writable elements in a block of this list's own.
    std::vector<Object>& mutableItems();
};

/// A shared, copy-on-write map from texts to objects that keeps insertion order and looks keys up in O(1):
/// small maps by a scan of their few entries, larger ones through a hash index. The maps read from one
/// document with the same keys in the same order share one list of keys in its arena.
class Dictionary : public PayloadRef {
public:
    struct Entry;
    /// An entry as iteration yields it.
    struct EntryRef {
        const Text& first;
        const Object& second;
    };
    class Iterator;

    Dictionary() noexcept : PayloadRef(kTag) {}
    Dictionary(std::initializer_list<Entry> entries);
    /// Takes the entries over in their order; a repeated key keeps its first place and the last value.
    explicit Dictionary(std::vector<Entry> entries);

    /// Bytes the values of a map of `count` entries take in an arena.
    static std::size_t placedBytes(std::size_t count);
    /// Where the values go in the room placedBytes() gave at `address`, in their order as read.
    static Object* placedValues(char* address);
    /// The map of `keys` as read, whose values wait at `offset` of `chunk`, for a node inside that arena: it
    /// holds no reference. It shares its key list through `lists`; a repeated key keeps its first place and
    /// the last value.
    static Dictionary placedIn(ArenaChunk* chunk, std::uint32_t offset,
                               std::span<const std::string_view> keys, KeyListCache& lists);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /// The value under `key`, or nullptr.
    const Object* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    Iterator begin() const;
    Iterator end() const;

    /// Sets `key`; an existing key keeps its place and gets the new value.
    void set(Text key, Object value);
    void remove(std::string_view key);
    void reserve(std::size_t count);

    /// Equal when both hold the same keys with equal values, in any order; without recursing on depth.
    bool operator==(const Dictionary& other) const;
    /// Whether both are copies of one map that neither has changed.
    bool sharesStorageWith(const Dictionary& other) const { return samePayloadAs(other); }

private:
    struct Storage;
    static constexpr std::uint8_t kTag = 4;

    explicit Dictionary(SharedBlock* block) : PayloadRef(kTag, block) {}
    Dictionary(ArenaChunk* chunk, std::uint32_t offset, std::uint32_t count)
        : PayloadRef(kTag, chunk, offset, count) {}

    const KeyList* keyList() const;
    const Text* keys() const;
    const Object* values() const;
    KeyList::Index index() const;
    std::size_t position(std::string_view key) const;
    Storage& mutableStorage();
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

namespace detail {

/// A payload of a rarer kind in a block of its own.
template <typename T, std::uint8_t Tag> class BoxedPayload : public PayloadRef {
public:
    explicit BoxedPayload(T value)
        : PayloadRef(Tag, static_cast<SharedBlock*>(new Block(std::move(value)))) {}
    const T& value() const { return static_cast<const Block*>(block())->value; }

private:
    struct Block final : SharedBlock {
        explicit Block(T v) : value(std::move(v)) {}
        T value;
    };
};

} // namespace detail

/// One node of the platform's object graph: null, number, text, list, map, data, date or another kind.
/// Sixteen bytes: numbers and dates in place, the rest through a PayloadRef.
class Object {
public:
    enum class Kind : std::uint8_t { Null, Number, String, Array, Dictionary, Data, Date, Other };

    Object() noexcept : null_() {}
    Object(std::nullptr_t) noexcept : null_() {}
    Object(Number number) noexcept : number_(number) {}
    Object(Text text) noexcept : text_(std::move(text)) {}
    explicit Object(Text::RoomyBytes text) noexcept : text_(text) {}
    Object(const std::string& text) : text_(text) {}
    Object(const char* text) : text_(text) {}
    Object(std::string_view text) : text_(text) {}
    Object(Array array) noexcept : array_(std::move(array)) {}
    Object(Dictionary dictionary) noexcept : dictionary_(std::move(dictionary)) {}
    Object(Data data) : data_(std::move(data)) {}
    Object(Date date) noexcept : date_{static_cast<std::uint8_t>(Kind::Date), date} {}
    Object(std::shared_ptr<const OtherObject> other) : other_(std::move(other)) {}

    Object(const Object& other) noexcept { copyFrom(other); }
    Object(Object&& other) noexcept { moveFrom(std::move(other)); }
    Object& operator=(const Object& other) noexcept {
        if (this != &other) {
            Object copy(other);
            destroy();
            moveFrom(std::move(copy));
        }
        return *this;
    }
    Object& operator=(Object&& other) noexcept {
        if (this != &other) {
            Object moved(std::move(other));
            destroy();
            moveFrom(std::move(moved));
        }
        return *this;
    }
    ~Object() { destroy(); }

    static Object null() { return {}; }

    Kind kind() const { return static_cast<Kind>(*reinterpret_cast<const std::uint8_t*>(this)); }
    bool isNull() const { return kind() == Kind::Null; }

    // Typed views: nullptr when the object is of another kind.
    const Number* number() const { return kind() == Kind::Number ? &number_ : nullptr; }
    const Text* string() const { return kind() == Kind::String ? &text_ : nullptr; }
    const Array* array() const { return kind() == Kind::Array ? &array_ : nullptr; }
    const Dictionary* dictionary() const { return kind() == Kind::Dictionary ? &dictionary_ : nullptr; }
    const Data* data() const { return kind() == Kind::Data ? &data_.value() : nullptr; }
    const Date* date() const { return kind() == Kind::Date ? &date_.date : nullptr; }
    const OtherObject* other() const { return kind() == Kind::Other ? other_.value().get() : nullptr; }

    /// Deep equality, without recursing on depth; numbers compare as Number does.
    bool operator==(const Object& other) const;

private:
    struct NullSlot {
        std::uint8_t tag = static_cast<std::uint8_t>(Kind::Null);
    };
    struct DateSlot {
        std::uint8_t tag;
        Date date;
    };

    template <typename Source> void constructFrom(Source&& other) noexcept;
    void copyFrom(const Object& other) noexcept;
    void moveFrom(Object&& other) noexcept;
    void destroy() noexcept;

    union {
        NullSlot null_;
        Number number_;
        Text text_;
        Array array_;
        Dictionary dictionary_;
        detail::BoxedPayload<Data, static_cast<std::uint8_t>(Kind::Data)> data_;
        DateSlot date_;
        detail::BoxedPayload<std::shared_ptr<const OtherObject>, static_cast<std::uint8_t>(Kind::Other)>
            other_;
    };
};

static_assert(sizeof(Object) == 16);
static_assert(Number::kObjectTag == static_cast<std::uint8_t>(Object::Kind::Number));

/// An entry of a map made in code.
struct Dictionary::Entry {
    Entry(Text key, Object value) noexcept : first(std::move(key)), second(std::move(value)) {}
    Text first;
    Object second;
};

/// Walks a map's keys and values side by side, in insertion order.
class Dictionary::Iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = EntryRef;
    using difference_type = std::ptrdiff_t;
    using reference = EntryRef;
    struct pointer {
        EntryRef entry;
        const EntryRef* operator->() const { return &entry; }
    };

    Iterator() = default;
    Iterator(const Text* key, const Object* value) : key_(key), value_(value) {}

    EntryRef operator*() const { return {*key_, *value_}; }
    pointer operator->() const { return {**this}; }
    EntryRef operator[](difference_type n) const { return {key_[n], value_[n]}; }

    Iterator& operator++() { return *this += 1; }
    Iterator operator++(int) { return std::exchange(*this, *this + 1); }
    Iterator& operator--() { return *this -= 1; }
    Iterator operator--(int) { return std::exchange(*this, *this - 1); }
    Iterator& operator+=(difference_type n) {
        key_ += n;
        value_ += n;
        return *this;
    }
    Iterator& operator-=(difference_type n) { return *this += -n; }
    friend Iterator operator+(Iterator at, difference_type n) { return at += n; }
    friend Iterator operator+(difference_type n, Iterator at) { return at += n; }
    friend Iterator operator-(Iterator at, difference_type n) { return at -= n; }
    friend difference_type operator-(const Iterator& left, const Iterator& right) {
        return left.key_ - right.key_;
    }
    friend bool operator==(const Iterator& left, const Iterator& right) { return left.key_ == right.key_; }
    friend auto operator<=>(const Iterator& left, const Iterator& right) { return left.key_ <=> right.key_; }

private:
    const Text* key_ = nullptr;
    const Object* value_ = nullptr;
};

namespace detail {

struct TextBlock final : SharedBlock {
    explicit TextBlock(std::size_t textLength) : length(textLength) {}
    // The characters follow the block in the same allocation.
    static void operator delete(void* memory) { ::operator delete(memory); }
    std::string_view view() const { return {reinterpret_cast<const char*>(this + 1), length}; }
    std::size_t length;
};

struct ItemsBlock final : SharedBlock {
    explicit ItemsBlock(std::vector<Object> objects) : items(std::move(objects)) {}
    std::vector<Object> items;
};

} // namespace detail

inline std::string_view Text::view() const {
    if (form_ < kInArena)
        return {reinterpret_cast<const char*>(rest_), form_};
    if (form_ == kInArena)
        return {placed(), count()};
    return static_cast<const detail::TextBlock*>(block())->view();
}

inline std::size_t Array::size() const {
    if (form_ == kInArena)
        return count();
    return form_ == kOwnBlock ? static_cast<const detail::ItemsBlock*>(block())->items.size() : 0;
}
inline const Object* Array::data() const {
    if (form_ == kInArena)
        return reinterpret_cast<const Object*>(placed());
    return form_ == kOwnBlock ? static_cast<const detail::ItemsBlock*>(block())->items.data() : nullptr;
}
inline const Object& Array::operator[](std::size_t index) const {
    return data()[index];
}
inline const Object* Array::end() const {
    return data() + size();
}

} // namespace foundation
