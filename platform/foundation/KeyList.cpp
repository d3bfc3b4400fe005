/*
 * Stores the key names of a JSON map as one arena block that maps with the same keys in the same
 * order can share. A cache looks for an equal list among recent ones and otherwise makes a new
 * one, checking for repeated keys before it places anything. Short lists are searched by scanning,
 * longer ones through an open-addressed hash index kept in the same block. A sizer follows the
 * same find-or-make steps without an arena, adding up the bytes that making the lists would take.
 */
#include "platform/foundation/KeyList.h"

#include "platform/foundation/Object.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

namespace foundation {

// The keys follow the header, then the index of a list above the scanned size, then, when a key repeats,
// the place of each key as read; in whole words, so that what follows needs no padding.
std::size_t KeyList::bytesFor(std::size_t count, std::size_t readCount) {
    // For keys a, b, a the count is 2 and readCount 3, so three places are added; without repeats
    // the two are equal and none are.
    std::size_t bytes = sizeof(KeyList) + count * sizeof(Text) +
                        (count > kScannedSize ? slotCountFor(count) * sizeof(std::uint32_t) : 0) +
                        (count != readCount ? readCount * sizeof(std::uint32_t) : 0);
    return (bytes + 7) & ~std::size_t{7};
}

// Must agree with what make() takes from the arena for the same keys: the block itself plus the
// placed bytes of each distinct key.
std::size_t KeyList::madeBytes(std::span<const std::string_view> keys) {
    std::size_t bytes = 0;
    if (keys.size() <= kScannedSize && !hasRepeatedKey(keys.data(), keys.size())) {
        for (std::string_view key : keys)
            bytes += Text::placedBytes(key.size());
        return bytes + bytesFor(keys.size(), keys.size());
    }
    // Sorting works on a copy of the views, since the caller's order has to stay as read.
    std::vector<std::string_view> distinct(keys.begin(), keys.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (std::string_view key : distinct)
        bytes += Text::placedBytes(key.size());
    return bytes + bytesFor(distinct.size(), keys.size());
}

// Constructs only the header; the caller must still fill in the keys, the index and the places.
KeyList* KeyList::place(DocumentArena& arena, std::size_t count, std::size_t readCount) {
    static_assert(sizeof(KeyList) % alignof(Text) == 0, "the keys follow the header, aligned");
    DocumentArena::Place room = arena.allocate(bytesFor(count, readCount), alignof(Text));
    return new (room.address)
        KeyList(static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(readCount));
}

const KeyList* KeyList::make(DocumentArena& arena, std::span<const std::string_view> keys) {
    const std::size_t count = keys.size();
    // The index is built over the bytes as read, so a repeated key is found before anything is placed.
    std::vector<std::uint32_t> slots;
    if (count <= kScannedSize) {
        if (hasRepeatedKey(keys.data(), count))
            return makeWithRepeats(arena, keys);
    } else {
        slots.assign(slotCountFor(count), 0);
        if (!buildIndex(keys.data(), count, slots.data(), slots.size()))
            return makeWithRepeats(arena, keys);
    }
    KeyList* list = place(arena, count, count);
    Text* texts = list->mutableKeys();
    for (std::size_t i = 0; i < count; ++i)
        new (texts + i) Text(Text::placedCopy(arena, keys[i]));
    // With no repeats, position i means the same key in the input and in the list, so the index
    // can be copied as it is.
    if (!slots.empty())
        std::copy(slots.begin(), slots.end(), list->slots());
    return list;
}

// Keeps the distinct keys in order of first appearance: a, b, a gives the keys a, b and the places
// 0, 1, 0.
const KeyList* KeyList::makeWithRepeats(DocumentArena& arena, std::span<const std::string_view> keys) {
    std::unordered_map<std::string_view, std::uint32_t> firstPlaces;
    std::vector<std::string_view> distinct;
    std::vector<std::uint32_t> places;
    places.reserve(keys.size());
    for (std::string_view key : keys) {
        auto [found, added] = firstPlaces.try_emplace(key, static_cast<std::uint32_t>(distinct.size()));
        if (added)
            distinct.push_back(key);
        places.push_back(found->second);
    }
    const std::size_t count = distinct.size();
    KeyList* list = place(arena, count, keys.size());
    Text* texts = list->mutableKeys();
    for (std::size_t i = 0; i < count; ++i)
        new (texts + i) Text(Text::placedCopy(arena, distinct[i]));
    // Decided by the distinct count, so a long input with many repeats may end up without an
    // index.
    if (count > kScannedSize) {
        std::fill_n(list->slots(), slotCountFor(count), 0);
        buildIndex(list->keys(), count, list->slots(), slotCountFor(count));
    }
    std::copy(places.begin(), places.end(), const_cast<std::uint32_t*>(list->places()));
    return list;
}

std::uint32_t* KeyList::slots() const {
    return reinterpret_cast<std::uint32_t*>(const_cast<Text*>(keys()) + count_);
}

// Null when no key repeated, in which case the i-th key read is simply the i-th key stored.
const std::uint32_t* KeyList::places() const {
    if (count_ == readCount_)
        return nullptr;
    return slots() + (count_ > kScannedSize ? slotCountFor(count_) : 0);
}

KeyList::Index KeyList::index() const {
    if (count_ <= kScannedSize)
        return {};
    return {slots(), slotCountFor(count_) - 1};
}

// Order counts: a list read as a, b does not match b, a.
bool KeyList::matches(std::span<const std::string_view> keys) const {
    if (keys.size() != readCount_)
        return false;
    const Text* own = this->keys();
    const std::uint32_t* at = places();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (own[at ? at[i] : i] != keys[i])
            return false;
    }
    return true;
}

// At least twice the count, so half the slots or more stay free and every probe meets an empty
// one. The masks need a power of two, which doubling preserves only if kScannedSize is one.
std::size_t KeyList::slotCountFor(std::size_t count) {
    std::size_t slots = 2 * kScannedSize;
    while (slots < 2 * count)
        slots *= 2;
    return slots;
}

// The key is absent, so it takes the first free slot of its run.
void KeyList::addToIndex(std::string_view key, std::size_t position, std::uint32_t* slots,
                         std::size_t slotCount) {
    const std::size_t mask = slotCount - 1;
    std::size_t slot = hashOf(key) & mask;
    while (slots[slot] != 0)
        slot = (slot + 1) & mask;
    // Stored one up because 0 marks a free slot: position 0 is written as 1.
    slots[slot] = static_cast<std::uint32_t>(position + 1);
}

std::size_t KeyList::position(const Text* keys, std::size_t count, Index index, std::string_view key) {
    if (!index.slots) {
        if (key.size() <= Text::kInPlaceLength) {
            const Text probe(key);
            for (std::size_t i = 0; i < count; ++i) {
                if (keys[i] == probe)
                    return i;
            }
            return kAbsent;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (keys[i].view() == key)
                return i;
        }
        return kAbsent;
    }
    // Collisions move on to the next slot, wrapping at the end; an empty slot proves the key
    // absent.
    for (std::size_t slot = hashOf(key) & index.mask;; slot = (slot + 1) & index.mask) {
        std::uint32_t entry = index.slots[slot];
        if (entry == 0)
            return kAbsent;
        if (keys[entry - 1].view() == key)
            return entry - 1;
    }
}

const KeyList* KeyListCache::listFor(std::span<const std::string_view> keys) {
    if (const KeyList* shared = recent_.find(keys))
        return shared;
    const KeyList* made = KeyList::make(arena_, keys);
    recent_.add(keys.size(), made);
    return made;
}

std::size_t KeyListSizer::bytesFor(std::span<const std::string_view> keys) {
    if (recent_.find(keys))
        return 0;
    // The start is taken before the keys are appended, and kept as an offset because keys_ may
    // reallocate. recent_ holds the entry's address, so seen_ must not move its elements as it
    // grows.
    recent_.add(keys.size(), &seen_.emplace_back(Seen{&keys_, keys_.size(), keys.size()}));
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    return KeyList::madeBytes(keys);
}

// recent_ is reset too, as it would otherwise point at the entries just dropped.
void KeyListSizer::clear() {
    keys_.clear();
    seen_.clear();
    recent_ = {};
}

} // namespace foundation
