/*
 * Implements the values of a document tree: texts, lists and maps, kept in shared blocks or in a
 * document's arena (short texts in place), and the Object that holds one of them. Changes are
 * copy-on-write: the mutators go through mutableItems() or mutableStorage(), which first copy a
 * shared or arena-held payload into a block of its own. A map keeps keys and values in two
 * parallel sequences, with a hash index once it has more than KeyList::kScannedSize keys. The
 * equality operators share one loop over a stack of pending pairs.
 */
#include "platform/foundation/Object.h"

#include <new>
#include <ostream>

namespace foundation {

// keys[i] belongs to values[i], and no key repeats once a change is complete. slots stays empty up
// to KeyList::kScannedSize keys; above that it must match the current order of keys.
struct Dictionary::Storage final : SharedBlock {
    std::vector<Text> keys;
    std::vector<Object> values;
    // Built by the writer as the map grows, so concurrent readers of a shared map never build it.
    std::vector<std::uint32_t> slots;

    // Clears the table first, since buildIndex() takes a slot other than 0 as occupied. Its result
    // is ignored because the keys are already distinct here.
    void index() {
        slots.assign(KeyList::slotCountFor(keys.size()), 0);
        KeyList::buildIndex(keys.data(), keys.size(), slots.data(), slots.size());
    }
};

// A map in an arena: its key list, then its values.
struct PlacedMap {
    const KeyList* keys;
};

namespace {

// Deep equality walks the two graphs with a stack of pairs still to compare, so nesting depth never
// becomes call depth.
using ObjectPairs = std::vector<std::pair<const Object*, const Object*>>;

// False when the two lists differ in size; else their elements wait in `pending`.
bool pushElementPairs(const Array& left, const Array& right, ObjectPairs& pending) {
    if (left.sharesStorageWith(right))
        return true;
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i)
        pending.emplace_back(&left[i], &right[i]);
    return true;
}

// False when a key of one map is missing from the other; else the values under each key wait in `pending`.
bool pushEntryPairs(const Dictionary& left, const Dictionary& right, ObjectPairs& pending) {
    if (left.sharesStorageWith(right))
        return true;
    if (left.size() != right.size())
        return false;
    if (left.size() && &left.begin()->first == &right.begin()->first) {
        // One key list: the values line up.
        for (auto mine = left.begin(), theirs = right.begin(); mine != left.end(); ++mine, ++theirs)
            pending.emplace_back(&mine->second, &theirs->second);
        return true;
    }
    // Keys are distinct and the sizes equal, so finding each left key on the right proves the same
    // key set in whatever order: {a, b} matches {b, a}.
    for (const auto& [key, value] : left) {
        const Object* theirs = right.find(key);
        if (!theirs)
            return false;
        pending.emplace_back(&value, theirs);
    }
    return true;
}

// Compares two nodes without looking into containers, whose contents go to `pending`.
bool equalOrPending(const Object& left, const Object& right, ObjectPairs& pending) {
    if (left.kind() != right.kind())
        return false;
    switch (left.kind()) {
    case Object::Kind::Null:
        return true;
    case Object::Kind::Number:
        // Number's own rules apply: the integer 1 equals the double 1.0 but not the boolean true.
        return *left.number() == *right.number();
    case Object::Kind::String:
        return *left.string() == *right.string();
    case Object::Kind::Array:
        return pushElementPairs(*left.array(), *right.array(), pending);
    case Object::Kind::Dictionary:
        return pushEntryPairs(*left.dictionary(), *right.dictionary(), pending);
    case Object::Kind::Data:
        return *left.data() == *right.data();
    case Object::Kind::Date:
        return *left.date() == *right.date();
    case Object::Kind::Other:
        return left.other() == right.other();
    }
    return false;
}

bool drainEqual(ObjectPairs& pending) {
    while (!pending.empty()) {
        // The pair is copied out before the pop, because equalOrPending() may push more pairs and
        // reallocate the stack.
        auto [left, right] = pending.back();
        pending.pop_back();
        if (!equalOrPending(*left, *right, pending))
            return false;
    }
    return true;
}

} // namespace

Text::Text(std::string_view text) : PayloadRef(kTag) {
    if (text.size() <= kInPlaceLength) {
        form_ = static_cast<std::uint8_t>(text.size());
        std::memcpy(rest_, text.data(), text.size());
        return;
    }
    // One allocation holds the header and, right behind it, the characters. No terminator is
    // written, so readers must go by the stored length.
    void* memory = ::operator new(sizeof(detail::TextBlock) + text.size());
    auto* block = new (memory) detail::TextBlock(text.size());
    std::memcpy(static_cast<char*>(memory) + sizeof(detail::TextBlock), text.data(), text.size());
    *this = Text(static_cast<SharedBlock*>(block));
}

std::ostream& operator<<(std::ostream& stream, const Text& text) {
    return stream << text.view();
}

Array::Array(std::initializer_list<Object> items) : Array(std::vector<Object>(items)) {}

Array::Array(std::vector<Object> items)
    : PayloadRef(kTag, static_cast<SharedBlock*>(new detail::ItemsBlock(std::move(items)))) {}

std::vector<Object>& Array::mutableItems() {
    // A shared block is copied, so its other holders keep the old items. The copy is complete
    // before the assignment lets the old payload go.
    if (form_ != kOwnBlock || !block()->isUnique())
        *this = Array(std::vector<Object>(begin(), end()));
    return static_cast<detail::ItemsBlock*>(block())->items;
}

void Array::push_back(Object object) {
    mutableItems().push_back(std::move(object));
}

void Array::reserve(std::size_t count) {
    mutableItems().reserve(count);
}

void Array::replace(std::size_t index, Object object) {
    mutableItems()[index] = std::move(object);
}

bool Array::operator==(const Array& other) const {
    ObjectPairs pending;
    return pushElementPairs(*this, other, pending) && drainEqual(pending);
}

Text Text::placedCopy(DocumentArena& arena, std::string_view text) {
    if (text.size() <= kInPlaceLength)
        return Text(text);
    DocumentArena::Place place = arena.allocate(placedBytes(text.size()), alignof(Text));
    std::memcpy(place.address, text.data(), text.size());
    return Text(place.chunk, place.offset, static_cast<std::uint32_t>(text.size()));
}

Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary() {
    // Going through set() makes a repeated key keep its first place and take the last value: a=1,
    // b=2, a=3 gives a=3, b=2.
    for (const auto& [key, value] : entries)
        set(key, value);
}

Dictionary::Dictionary(std::vector<Entry> entries) : Dictionary() {
    if (entries.empty())
        return;
    Storage& storage = mutableStorage();
    storage.keys.reserve(entries.size());
    storage.values.reserve(entries.size());
    for (auto& [key, value] : entries) {
        storage.keys.push_back(std::move(key));
        storage.values.push_back(std::move(value));
    }
    std::size_t count = entries.size();
    bool unique = true;
    // The entries went in without a lookup, so repeats are checked for now: pairwise in a small
    // map, while in a larger one building the index finds them and leaves the finished table
    // behind.
    if (count <= KeyList::kScannedSize) {
        unique = !KeyList::hasRepeatedKey(storage.keys.data(), count);
    } else {
        storage.slots.assign(KeyList::slotCountFor(count), 0);
        unique = KeyList::buildIndex(storage.keys.data(), count, storage.slots.data(), storage.slots.size());
    }
    if (unique)
        return;
    // A key repeats, so the map is refilled through set(). Keys and values move to locals first,
    // because resetting *this lets go of the block that `storage` refers to.
    std::vector<Text> keys = std::move(storage.keys);
    std::vector<Object> values = std::move(storage.values);
    *this = Dictionary();
    reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        set(std::move(keys[i]), std::move(values[i]));
}

std::size_t Dictionary::placedBytes(std::size_t count) {
    return sizeof(PlacedMap) + count * sizeof(Object);
}

Object* Dictionary::placedValues(char* address) {
    static_assert(sizeof(PlacedMap) % alignof(Object) == 0, "the values follow the key list, aligned");
    return reinterpret_cast<Object*>(address + sizeof(PlacedMap));
}

// Nodes inside an arena hold no references, so a repeated key's value is moved over the earlier one
// without destroying it. Each value moves to a place at or before its own, so one pass in order does it.
Dictionary Dictionary::placedIn(ArenaChunk* chunk, std::uint32_t offset,
                                std::span<const std::string_view> keys, KeyListCache& lists) {
    // The values must already stand behind the header, one for each key as read, repeats included;
    // just the key list pointer is written here.
    const KeyList* list = lists.listFor(keys);
    char* address = reinterpret_cast<char*>(chunk) + offset;
    new (address) PlacedMap{list};
    if (const std::uint32_t* places = list->places()) {
        Object* values = placedValues(address);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Keys a, b, a, c have places 0, 1, 0, 2: the third value replaces the first and the
            // fourth moves to position 2. The last value of a repeated key wins, as in set().
            if (places[i] != i)
                new (&values[places[i]]) Object(std::move(values[i]));
        }
    }
    return Dictionary(chunk, offset, static_cast<std::uint32_t>(list->size()));
}

std::size_t Dictionary::size() const {
    if (form_ == kInArena)
        return count();
    // A form that is neither in an arena nor a block of its own is the empty map.
    return form_ == kOwnBlock ? static_cast<const Storage*>(block())->keys.size() : 0;
}

const KeyList* Dictionary::keyList() const {
    return reinterpret_cast<const PlacedMap*>(placed())->keys;
}

const Text* Dictionary::keys() const {
    if (form_ == kInArena)
        return keyList()->keys();
    return form_ == kOwnBlock ? static_cast<const Storage*>(block())->keys.data() : nullptr;
}

const Object* Dictionary::values() const {
    if (form_ == kInArena)
        return placedValues(const_cast<char*>(placed()));
    return form_ == kOwnBlock ? static_cast<const Storage*>(block())->values.data() : nullptr;
}

Dictionary::Iterator Dictionary::begin() const {
    return Iterator(keys(), values());
}

Dictionary::Iterator Dictionary::end() const {
    return begin() + static_cast<std::ptrdiff_t>(size());
}

KeyList::Index Dictionary::index() const {
    if (form_ == kInArena)
        return keyList()->index();
    if (form_ != kOwnBlock)
        return {};
    const std::vector<std::uint32_t>& slots = static_cast<const Storage*>(block())->slots;
    // Without a table, KeyList::position() scans the keys. The size less one serves as a mask, so
    // the slot count must be a power of two.
    return slots.empty() ? KeyList::Index{} : KeyList::Index{slots.data(), slots.size() - 1};
}

std::size_t Dictionary::position(std::string_view key) const {
    return KeyList::position(keys(), size(), index(), key);
}

const Object* Dictionary::find(std::string_view key) const {
    std::size_t found = position(key);
    return found == KeyList::kAbsent ? nullptr : &values()[found];
}

Dictionary::Storage& Dictionary::mutableStorage() {
    // A sole holder changes its block in place. Otherwise the map first gets a new Storage with
    // the same keys at the same positions, which is why set() and remove() may look a key up
    // before calling this.
    if (form_ == kOwnBlock && block()->isUnique())
        return *static_cast<Storage*>(block());
    auto* storage = new Storage();
    storage->keys.assign(keys(), keys() + size());
    storage->values.assign(values(), values() + size());
    // The same keys in the same order: the index carries over.
    if (KeyList::Index shared = index(); shared.slots)
        storage->slots.assign(shared.slots, shared.slots + shared.mask + 1);
    *this = Dictionary(static_cast<SharedBlock*>(storage));
    return *storage;
}

void Dictionary::set(Text key, Object value) {
    std::size_t found = position(key.view());
    Storage& storage = mutableStorage();
    if (found != KeyList::kAbsent) {
        storage.values[found] = std::move(value);
        return;
    }
    storage.keys.push_back(std::move(key));
    storage.values.push_back(std::move(value));
    std::size_t count = storage.keys.size();
    if (count <= KeyList::kScannedSize)
        return;
    // Keeps the table at most half full. The 17th key finds no table (34 > 0) and builds the
    // first; a table of 64 slots takes 32 keys and is rebuilt at the 33rd (66 > 64).
    if (2 * count > storage.slots.size()) {
        storage.index();
        return;
    }
    KeyList::addToIndex(storage.keys.back().view(), count - 1, storage.slots.data(), storage.slots.size());
}

void Dictionary::remove(std::string_view key) {
    std::size_t found = position(key);
    // Returning before mutableStorage() means that removing a missing key copies nothing.
    if (found == KeyList::kAbsent)
        return;
    Storage& storage = mutableStorage();
    storage.keys.erase(storage.keys.begin() + static_cast<std::ptrdiff_t>(found));
    storage.values.erase(storage.values.begin() + static_cast<std::ptrdiff_t>(found));
    // Erasing shifted the later positions, so the old table is stale. A map now small enough to
    // scan must drop it as well, because index() uses whatever table it finds.
    if (storage.keys.size() <= KeyList::kScannedSize) {
        storage.slots.clear();
        storage.slots.shrink_to_fit();
        return;
    }
    storage.index();
}

void Dictionary::reserve(std::size_t count) {
    Storage& storage = mutableStorage();
    storage.keys.reserve(count);
    storage.values.reserve(count);
}

bool Dictionary::operator==(const Dictionary& other) const {
    ObjectPairs pending;
    return pushEntryPairs(*this, other, pending) && drainEqual(pending);
}

// A const source is copied, a moved one leaves its payload behind empty.
template <typename Source> void Object::constructFrom(Source&& other) noexcept {
    // Starts the lifetime of the one member that matches the source's kind, so this object must
    // not hold a payload that still needs destroying.
    switch (other.kind()) {
    case Kind::Null:
        new (&null_) NullSlot();
        return;
    case Kind::Number:
        new (&number_) Number(other.number_);
        return;
    case Kind::String:
        // Forwarding the whole source makes text_ an rvalue for a moved Object, which picks the
        // move constructor, and a const lvalue for a copied one.
        new (&text_) Text(std::forward<Source>(other).text_);
        return;
    case Kind::Array:
        new (&array_) Array(std::forward<Source>(other).array_);
        return;
    case Kind::Dictionary:
        new (&dictionary_) Dictionary(std::forward<Source>(other).dictionary_);
        return;
    case Kind::Data:
        new (&data_) decltype(data_)(std::forward<Source>(other).data_);
        return;
    case Kind::Date:
        new (&date_) DateSlot(other.date_);
        return;
    case Kind::Other:
        new (&other_) decltype(other_)(std::forward<Source>(other).other_);
        return;
    }
}

void Object::copyFrom(const Object& other) noexcept {
    constructFrom(other);
}

void Object::moveFrom(Object&& other) noexcept {
    constructFrom(std::move(other));
}

// Leaves no live payload behind, so a new one must be constructed before the object is used again.
// Null, number and date have nothing to release.
void Object::destroy() noexcept {
    switch (kind()) {
    case Kind::Null:
    case Kind::Number:
    case Kind::Date:
        return;
    case Kind::String:
        text_.~Text();
        return;
    case Kind::Array:
        array_.~Array();
        return;
    case Kind::Dictionary:
        dictionary_.~Dictionary();
        return;
    case Kind::Data:
        data_.~BoxedPayload();
        return;
    case Kind::Other:
        other_.~BoxedPayload();
        return;
    }
}

bool Object::operator==(const Object& other) const {
    ObjectPairs pending;
    return equalOrPending(*this, other, pending) && drainEqual(pending);
}

} // namespace foundation
