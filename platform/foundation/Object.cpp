/*
 * Gives lists and maps their shared, copy-on-write storage and compares graph nodes by content.
 * Reads go straight to the shared block; after construction, a change first passes through
 * mutableItems or mutableStorage, which allocates a missing block or copies one that has other
 * owners. A map keeps its entries in insertion order and, above kScannedSize of them, adds a hash
 * table of positions that must be kept in step with the entries. Object equality picks the
 * comparison by kind and recurses through the elements of lists and maps.
 */
#include "platform/foundation/Object.h"

namespace foundation {

namespace {
// begin() and end() of a collection without storage both point into these, so the two iterators
// belong to the same vector and form an empty range.
const std::vector<Object> kNoObjects;
const std::vector<Dictionary::Entry> kNoEntries;

std::size_t keyHash(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}
} // namespace

Array::Array(std::initializer_list<Object> items) : Array(std::vector<Object>(items)) {}

Array::Array(std::vector<Object> items) : items_(std::make_shared<std::vector<Object>>(std::move(items))) {}

std::vector<Object>::const_iterator Array::begin() const {
    return items_ ? items_->cbegin() : kNoObjects.cbegin();
}

std::vector<Object>::const_iterator Array::end() const {
    return items_ ? items_->cend() : kNoObjects.cend();
}

// The copy is one level deep: nested lists and maps stay shared until they are changed themselves.
// Finish with the returned reference before copying this array, or later writes through it show in
// the copy too.
std::vector<Object>& Array::mutableItems() {
    if (!items_)
        items_ = std::make_shared<std::vector<Object>>();
    else if (items_.use_count() > 1)
        items_ = std::make_shared<std::vector<Object>>(*items_);
    return *items_;
}

void Array::push_back(Object object) {
    mutableItems().push_back(std::move(object));
}

void Array::reserve(std::size_t count) {
    mutableItems().reserve(count);
}

bool Array::operator==(const Array& other) const {
    if (items_ == other.items_)
        return true;
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i) {
        if (!((*this)[i] == other[i]))
            return false;
    }
    return true;
}

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries)
        set(key, value);
}

Dictionary::Dictionary(std::vector<Entry> entries) {
    if (entries.empty())
        return;
    storage_ = std::make_shared<Storage>();
    storage_->entries = std::move(entries);
    bool unique = storage_->entries.size() <= kScannedSize ? !hasRepeatedKey(storage_->entries)
                                                           : rebuildIndex(*storage_);
    if (unique)
        return;
    // A failed rebuildIndex leaves a partly filled table, so the whole block is dropped and the
    // entries go through set one by one: a=1, b=2, a=3 ends as a=3, b=2.
    std::vector<Entry> repeated = std::move(storage_->entries);
    storage_.reset();
    reserve(repeated.size());
    for (auto& [key, value] : repeated)
        set(std::move(key), std::move(value));
}

std::size_t Dictionary::position(std::string_view key) const {
    if (!storage_)
        return kAbsent;
    const std::vector<Entry>& entries = storage_->entries;
    const std::vector<std::size_t>& slots = storage_->slots;
    if (slots.empty()) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first == key)
                return i;
        }
        return kAbsent;
    }
    // The slot count is a power of two, so the mask wraps the probe round the table. At least half
    // of the slots are free, so a missing key meets a 0 and the loop ends.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = keyHash(key) & mask;; slot = (slot + 1) & mask) {
        if (slots[slot] == 0)
            return kAbsent;
        if (entries[slots[slot] - 1].first == key)
            return slots[slot] - 1;
    }
}

// False when the key is indexed already. The caller guarantees a free slot: the table is at most half full.
bool Dictionary::indexEntry(Storage& storage, std::size_t position) {
    const std::string& key = storage.entries[position].first;
    const std::size_t mask = storage.slots.size() - 1;
    std::size_t slot = keyHash(key) & mask;
    for (; storage.slots[slot] != 0; slot = (slot + 1) & mask) {
        if (storage.entries[storage.slots[slot] - 1].first == key)
            return false;
    }
    storage.slots[slot] = position + 1;
    return true;
}

// False when two entries share a key; small maps are not checked, as they are not indexed.
bool Dictionary::rebuildIndex(Storage& storage) {
    // resize fills only the slots it adds, so old positions would survive without this clear.
    storage.slots.clear();
    if (storage.entries.size() <= kScannedSize) {
        storage.slots.shrink_to_fit();
        return true;
    }
    // Doubles until there are two slots per entry: 17 entries take 64 slots, since 32 is less than
    // 34, and 33 entries take 128.
    std::size_t capacity = 2 * kScannedSize;
    while (capacity < 2 * storage.entries.size())
        capacity *= 2;
    storage.slots.resize(capacity, 0);
    for (std::size_t i = 0; i < storage.entries.size(); ++i) {
        if (!indexEntry(storage, i))
            return false;
    }
    return true;
}

bool Dictionary::hasRepeatedKey(const std::vector<Entry>& entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[i].first == entries[j].first)
                return true;
        }
    }
    return false;
}

// The pointer leads into the entry vector, so a later set, remove or reserve on this map can leave
// it dangling.
const Object* Dictionary::find(std::string_view key) const {
    std::size_t found = position(key);
    return found == kAbsent ? nullptr : &storage_->entries[found].second;
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const {
    return storage_ ? storage_->entries.cbegin() : kNoEntries.cbegin();
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const {
    return storage_ ? storage_->entries.cend() : kNoEntries.cend();
}

Dictionary::Storage& Dictionary::mutableStorage() {
    if (!storage_)
        storage_ = std::make_shared<Storage>();
    else if (storage_.use_count() > 1)
        storage_ = std::make_shared<Storage>(*storage_);
    return *storage_;
}

void Dictionary::set(std::string key, Object value) {
    std::size_t found = position(key);
    // Detaching copies the entries in the same order, so the position found before it still holds.
    Storage& storage = mutableStorage();
    if (found != kAbsent) {
        storage.entries[found].second = std::move(value);
        return;
    }
    storage.entries.emplace_back(std::move(key), std::move(value));
    if (storage.entries.size() <= kScannedSize)
        return;
    // Keeps the table at most half full: entry 17 builds the first one with 64 slots, entries 18
    // to 32 are just added, and entry 33 (66 > 64) doubles it.
    if (2 * storage.entries.size() > storage.slots.size())
        rebuildIndex(storage); // the new key is absent, so no key repeats
    else
        indexEntry(storage, storage.entries.size() - 1);
}

void Dictionary::remove(std::string_view key) {
    std::size_t found = position(key);
    if (found == kAbsent)
        return;
    Storage& storage = mutableStorage();
    storage.entries.erase(storage.entries.begin() + static_cast<std::ptrdiff_t>(found));
    // Erasing moves each later entry down by one, which makes the stored positions stale. With 16
    // entries left, rebuildIndex drops the table and lookups scan again.
    if (!storage.slots.empty())
        rebuildIndex(storage);
}

void Dictionary::reserve(std::size_t count) {
    mutableStorage().entries.reserve(count);
}

bool Dictionary::operator==(const Dictionary& other) const {
    if (storage_ == other.storage_)
        return true;
    if (size() != other.size())
        return false;
    // Sizes are equal and keys are unique within a map, so finding each of these keys on the other
    // side is enough.
    for (const auto& [key, value] : *this) {
        const Object* theirs = other.find(key);
        if (!theirs || !(value == *theirs))
            return false;
    }
    return true;
}

const Data* Object::data() const {
    auto bytes = std::get_if<std::shared_ptr<const Data>>(&value_);
    return bytes ? bytes->get() : nullptr;
}

const OtherObject* Object::other() const {
    auto object = std::get_if<std::shared_ptr<const OtherObject>>(&value_);
    return object ? object->get() : nullptr;
}

bool Object::operator==(const Object& other) const {
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Null:
        return true;
    case Kind::Number:
        return *number() == *other.number();
    case Kind::String:
        return *string() == *other.string();
    case Kind::Array:
        return *array() == *other.array();
    case Kind::Dictionary:
        return *dictionary() == *other.dictionary();
    case Kind::Data:
        return *data() == *other.data();
    case Kind::Date:
        return *date() == *other.date();
    case Kind::Other:
        // Compared by identity: equal when both sides point to the same instance. The parameter
        // hides the method of the same name, hence this->.
        return this->other() == other.other();
    }
    return false;
}

} // namespace foundation
