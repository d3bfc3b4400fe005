#include "platform/foundation/Object.h"

#include <new>
#include <ostream>
#include <unordered_map>

namespace foundation {

struct Dictionary::Storage final : SharedBlock {
    std::vector<Entry> entries;
    // Built by the writer as the map grows, so concurrent readers of a shared map never build it.
    std::vector<std::uint32_t> slots;
};

namespace {

std::size_t keyHash(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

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

Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary() {
    for (const auto& [key, value] : entries)
        set(key, value);
}

Dictionary::Dictionary(std::vector<Entry> entries) : Dictionary() {
    if (entries.empty())
        return;
    Storage& storage = mutableStorage();
    storage.entries = std::move(entries);
    std::size_t count = storage.entries.size();
    bool unique = true;
    if (count <= kScannedSize) {
        unique = !hasRepeatedKey(storage.entries.data(), count);
    } else {
        storage.slots.assign(slotCountFor(count), 0);
        unique = buildIndex(storage.entries.data(), count, storage.slots.data(), storage.slots.size());
    }
    if (unique)
        return;
    std::vector<Entry> repeated = std::move(storage.entries);
    *this = Dictionary();
    reserve(repeated.size());
    for (auto& [key, value] : repeated)
        set(std::move(key), std::move(value));
}

std::size_t Dictionary::slotCountFor(std::size_t count) {
    std::size_t slots = 2 * kScannedSize;
    while (slots < 2 * count)
        slots *= 2;
    return slots;
}

std::size_t Dictionary::placedBytes(std::size_t count) {
    return count * sizeof(Entry) + (count > kScannedSize ? slotCountFor(count) * sizeof(std::uint32_t) : 0);
}

Dictionary Dictionary::placedIn(ArenaChunk* chunk, std::uint32_t offset, std::uint32_t count) {
    auto* entries = reinterpret_cast<Entry*>(reinterpret_cast<char*>(chunk) + offset);
    bool unique = count <= kScannedSize ? !hasRepeatedKey(entries, count) : indexPlaced(entries, count);
    if (!unique) {
        count = static_cast<std::uint32_t>(mergeRepeatedKeys(entries, count));
        if (count > kScannedSize)
            indexPlaced(entries, count);
    }
    return Dictionary(chunk, offset, count);
}

bool Dictionary::indexPlaced(Entry* entries, std::size_t count) {
    auto* slots = reinterpret_cast<std::uint32_t*>(entries + count);
    std::size_t slotCount = slotCountFor(count);
    std::memset(slots, 0, slotCount * sizeof(std::uint32_t));
    return buildIndex(entries, count, slots, slotCount);
}

// Nodes inside an arena hold no references, so they are moved over without being destroyed.
std::size_t Dictionary::mergeRepeatedKeys(Entry* entries, std::size_t count) {
    std::unordered_map<std::string_view, std::size_t> places;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto [place, added] = places.try_emplace(entries[i].first.view(), kept);
        if (!added) {
            new (&entries[place->second].second) Object(std::move(entries[i].second));
            continue;
        }
        if (kept != i) {
            new (&entries[kept]) Entry(std::move(entries[i]));
            // The map's key views the moved text's bytes, which stay where they are unless held in place.
            places.erase(place);
            places.emplace(entries[kept].first.view(), kept);
        }
        ++kept;
    }
    return kept;
}

bool Dictionary::hasRepeatedKey(const Entry* entries, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[j].first == entries[i].first)
                return true;
        }
    }
    return false;
}

// False when two entries share a key. The table is at most half full, so a free slot is always found.
bool Dictionary::buildIndex(const Entry* entries, std::size_t count, std::uint32_t* slots,
                            std::size_t slotCount) {
    const std::size_t mask = slotCount - 1;
    for (std::size_t position = 0; position < count; ++position) {
        std::string_view key = entries[position].first.view();
        std::size_t slot = keyHash(key) & mask;
        for (; slots[slot] != 0; slot = (slot + 1) & mask) {
            if (entries[slots[slot] - 1].first.view() == key)
                return false;
        }
        slots[slot] = static_cast<std::uint32_t>(position + 1);
    }
    return true;
}

std::size_t Dictionary::size() const {
    if (form_ == kInArena)
        return count();
    return form_ == kOwnBlock ? static_cast<const Storage*>(block())->entries.size() : 0;
}

const Dictionary::Entry* Dictionary::begin() const {
    if (form_ == kInArena)
        return reinterpret_cast<const Entry*>(placed());
    return form_ == kOwnBlock ? static_cast<const Storage*>(block())->entries.data() : nullptr;
}

const Dictionary::Entry* Dictionary::end() const {
    return begin() + size();
}

Dictionary::Index Dictionary::index() const {
    if (form_ == kInArena) {
        if (count() <= kScannedSize)
            return {};
        return {reinterpret_cast<const std::uint32_t*>(begin() + count()), slotCountFor(count()) - 1};
    }
    if (form_ != kOwnBlock)
        return {};
    const std::vector<std::uint32_t>& slots = static_cast<const Storage*>(block())->slots;
    return slots.empty() ? Index{} : Index{slots.data(), slots.size() - 1};
}

std::size_t Dictionary::position(std::string_view key) const {
    const Entry* entries = begin();
    Index found = index();
    if (!found.slots) {
        std::size_t count = size();
        if (key.size() <= Text::kInPlaceLength) {
            const Text probe(key);
            for (std::size_t i = 0; i < count; ++i) {
                if (entries[i].first == probe)
                    return i;
            }
            return kAbsent;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].first.view() == key)
                return i;
        }
        return kAbsent;
    }
    for (std::size_t slot = keyHash(key) & found.mask;; slot = (slot + 1) & found.mask) {
        std::uint32_t entry = found.slots[slot];
        if (entry == 0)
            return kAbsent;
        if (entries[entry - 1].first.view() == key)
            return entry - 1;
    }
}

const Object* Dictionary::find(std::string_view key) const {
    std::size_t found = position(key);
    return found == kAbsent ? nullptr : &begin()[found].second;
}

Dictionary::Storage& Dictionary::mutableStorage() {
    if (form_ == kOwnBlock && block()->isUnique())
        return *static_cast<Storage*>(block());
    auto* storage = new Storage();
    storage->entries.assign(begin(), end());
    if (storage->entries.size() > kScannedSize) {
        storage->slots.assign(slotCountFor(storage->entries.size()), 0);
        buildIndex(storage->entries.data(), storage->entries.size(), storage->slots.data(),
                   storage->slots.size());
    }
    *this = Dictionary(static_cast<SharedBlock*>(storage));
    return *storage;
}

void Dictionary::set(Text key, Object value) {
    std::size_t found = position(key.view());
    Storage& storage = mutableStorage();
    if (found != kAbsent) {
        storage.entries[found].second = std::move(value);
        return;
    }
    storage.entries.emplace_back(std::move(key), std::move(value));
    std::size_t count = storage.entries.size();
    if (count <= kScannedSize)
        return;
    if (2 * count > storage.slots.size()) {
        storage.slots.assign(slotCountFor(count), 0);
        buildIndex(storage.entries.data(), count, storage.slots.data(), storage.slots.size());
        return;
    }
    // The new key is absent, so indexing only the new entry keeps the table whole.
    const std::size_t mask = storage.slots.size() - 1;
    std::size_t slot = keyHash(storage.entries.back().first.view()) & mask;
    while (storage.slots[slot] != 0)
        slot = (slot + 1) & mask;
    storage.slots[slot] = static_cast<std::uint32_t>(count);
}

void Dictionary::remove(std::string_view key) {
    std::size_t found = position(key);
    if (found == kAbsent)
        return;
    Storage& storage = mutableStorage();
    storage.entries.erase(storage.entries.begin() + static_cast<std::ptrdiff_t>(found));
    std::size_t count = storage.entries.size();
    if (count <= kScannedSize) {
        storage.slots.clear();
        storage.slots.shrink_to_fit();
        return;
    }
    storage.slots.assign(slotCountFor(count), 0);
    buildIndex(storage.entries.data(), count, storage.slots.data(), storage.slots.size());
}

void Dictionary::reserve(std::size_t count) {
    mutableStorage().entries.reserve(count);
}

bool Dictionary::operator==(const Dictionary& other) const {
    ObjectPairs pending;
    return pushEntryPairs(*this, other, pending) && drainEqual(pending);
}

// A const source is copied, a moved one leaves its payload behind empty.
template <typename Source> void Object::constructFrom(Source&& other) noexcept {
    switch (other.kind()) {
    case Kind::Null:
        new (&null_) NullSlot();
        return;
    case Kind::Number:
        new (&number_) Number(other.number_);
        return;
    case Kind::String:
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
