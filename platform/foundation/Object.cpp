#include "platform/foundation/Object.h"

namespace foundation {

namespace {
const std::vector<Object> kNoObjects;
const std::vector<Dictionary::Entry> kNoEntries;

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

Array::Array(std::initializer_list<Object> items) : Array(std::vector<Object>(items)) {}

Array::Array(std::vector<Object> items)
    : items_(SharedStorage<std::vector<Object>>::make(std::move(items))) {}

std::vector<Object>::const_iterator Array::begin() const {
    return items_ ? items_->cbegin() : kNoObjects.cbegin();
}

std::vector<Object>::const_iterator Array::end() const {
    return items_ ? items_->cend() : kNoObjects.cend();
}

std::vector<Object>& Array::mutableItems() {
    return items_.mutableValue();
}

void Array::push_back(Object object) {
    mutableItems().push_back(std::move(object));
}

void Array::reserve(std::size_t count) {
    mutableItems().reserve(count);
}

bool Array::operator==(const Array& other) const {
    ObjectPairs pending;
    return pushElementPairs(*this, other, pending) && drainEqual(pending);
}

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries)
        set(key, value);
}

Dictionary::Dictionary(std::vector<Entry> entries) {
    if (entries.empty())
        return;
    Storage& storage = mutableStorage();
    storage.entries = std::move(entries);
    bool unique =
        storage.entries.size() <= kScannedSize ? !hasRepeatedKey(storage.entries) : rebuildIndex(storage);
    if (unique)
        return;
    std::vector<Entry> repeated = std::move(storage.entries);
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
    storage.slots.clear();
    if (storage.entries.size() <= kScannedSize) {
        storage.slots.shrink_to_fit();
        return true;
    }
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
    return storage_.mutableValue();
}

void Dictionary::set(std::string key, Object value) {
    std::size_t found = position(key);
    Storage& storage = mutableStorage();
    if (found != kAbsent) {
        storage.entries[found].second = std::move(value);
        return;
    }
    storage.entries.emplace_back(std::move(key), std::move(value));
    if (storage.entries.size() <= kScannedSize)
        return;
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
    if (!storage.slots.empty())
        rebuildIndex(storage);
}

void Dictionary::reserve(std::size_t count) {
    mutableStorage().entries.reserve(count);
}

bool Dictionary::operator==(const Dictionary& other) const {
    ObjectPairs pending;
    return pushEntryPairs(*this, other, pending) && drainEqual(pending);
}

Object Object::shareText(Object object) {
    std::string* text = std::get_if<std::string>(&object.value_);
    if (text && text->size() > kInPlaceTextLength)
        object.value_.emplace<SharedText>(SharedText::make(std::move(*text)));
    return object;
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
    ObjectPairs pending;
    return equalOrPending(*this, other, pending) && drainEqual(pending);
}

} // namespace foundation
