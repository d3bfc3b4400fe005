#pragma once

#include "platform/foundation/DocumentArena.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace foundation {

class Text;

/// The keys of maps read from one document, in the document's arena and never changed: the maps that have
/// the same keys in the same order share one list, and with it the hash index of a large map, so each such
/// map holds only its values.
class KeyList {
public:
    /// Up to this many keys a scan beats hashing, and most maps (a record from JSON) stay below it.
    static constexpr std::size_t kScannedSize = 16;
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    /// The list of `keys` as read, built in `arena`: a repeated key keeps its first place.
    static const KeyList* make(DocumentArena& arena, std::span<const std::string_view> keys);
    /// The bytes make() takes in an arena for `keys`, alignment included.
    static std::size_t madeBytes(std::span<const std::string_view> keys);

    /// The keys, each once.
    std::size_t size() const { return count_; }
    const Text* keys() const { return reinterpret_cast<const Text*>(this + 1); }
    /// Where each key as read went, or nullptr when no key repeats.
    const std::uint32_t* places() const;
    /// Whether `keys` as read are this list's.
    bool matches(std::span<const std::string_view> keys) const;

    /// The hash index of a list above the scanned size: open addressing over positions + 1 (0 = free slot).
    struct Index {
        const std::uint32_t* slots = nullptr;
        std::size_t mask = 0;
    };
    Index index() const;

    // The index and lookup of every map, whether its keys are shared or in a block of its own.
    static std::size_t slotCountFor(std::size_t count);
    /// False when two keys are equal. The table is at most half full, so a free slot is always found.
    template <typename Key>
    static bool buildIndex(const Key* keys, std::size_t count, std::uint32_t* slots, std::size_t slotCount);
    static void addToIndex(std::string_view key, std::size_t position, std::uint32_t* slots,
                           std::size_t slotCount);
    /// The position of `key` among `count` keys, through `index` when there is one; kAbsent when missing.
    static std::size_t position(const Text* keys, std::size_t count, Index index, std::string_view key);
    template <typename Key> static bool hasRepeatedKey(const Key* keys, std::size_t count);

private:
    KeyList(std::uint32_t count, std::uint32_t readCount) : count_(count), readCount_(readCount) {}
    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    static std::size_t bytesFor(std::size_t count, std::size_t readCount);
    static KeyList* place(DocumentArena& arena, std::size_t count, std::size_t readCount);
    static const KeyList* makeWithRepeats(DocumentArena& arena, std::span<const std::string_view> keys);
    Text* mutableKeys() { return reinterpret_cast<Text*>(this + 1); }
    std::uint32_t* slots() const;

    std::uint32_t count_;
    std::uint32_t readCount_;
};

/// The lists the last maps of a document were read with, by key count: the next map with the same keys meets
/// its list after a few compares.
template <typename List> class RecentKeyLists {
public:
    /// The list that matches `keys` as read, moved to the front of its count's; nullptr when none does.
    const List* find(std::span<const std::string_view> keys) {
        std::array<const List*, kWays>& ways = ways_[keys.size() % kCounts];
        for (std::size_t way = 0; way < kWays && ways[way]; ++way) {
            if (ways[way]->matches(keys)) {
                std::rotate(ways.begin(), ways.begin() + static_cast<std::ptrdiff_t>(way),
                            ways.begin() + static_cast<std::ptrdiff_t>(way) + 1);
                return ways[0];
            }
        }
        return nullptr;
    }
    /// `list`, for `readCount` keys as read, goes first; the oldest of that count's drops out.
    void add(std::size_t readCount, const List* list) {
        std::array<const List*, kWays>& ways = ways_[readCount % kCounts];
        std::copy_backward(ways.begin(), ways.end() - 1, ways.end());
        ways[0] = list;
    }

private:
    static constexpr std::size_t kCounts = 32;
    static constexpr std::size_t kWays = 4;

    std::array<std::array<const List*, kWays>, kCounts> ways_{};
};

/// The key lists of the maps a document's reader builds in its arena, shared by the maps whose keys match.
class KeyListCache {
public:
    explicit KeyListCache(DocumentArena& arena) : arena_(arena) {}

    const KeyList* listFor(std::span<const std::string_view> keys);

private:
    DocumentArena& arena_;
    RecentKeyLists<KeyList> recent_;
};

/// The bytes the key lists of a document's maps will take in its arena, from their keys met in the order
/// the reader meets them: the cache's choices, without building anything.
class KeyListSizer {
public:
    /// What the list of a map with `keys` as read adds: nothing when an earlier map's list is shared.
    std::size_t bytesFor(std::span<const std::string_view> keys);
    /// Forgets the lists seen, keeping the room they took, for the next document.
    void clear();

private:
    struct Seen {
        const std::vector<std::string_view>* pool;
        std::size_t first;
        std::size_t count;
        bool matches(std::span<const std::string_view> others) const {
            return others.size() == count && std::equal(others.begin(), others.end(),
                                                        pool->begin() + static_cast<std::ptrdiff_t>(first));
        }
    };

    std::vector<std::string_view> keys_;
    std::deque<Seen> seen_;
    RecentKeyLists<Seen> recent_;
};

template <typename Key> bool KeyList::hasRepeatedKey(const Key* keys, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (keys[j] == keys[i])
                return true;
        }
    }
    return false;
}

template <typename Key>
bool KeyList::buildIndex(const Key* keys, std::size_t count, std::uint32_t* slots, std::size_t slotCount) {
    const std::size_t mask = slotCount - 1;
    for (std::size_t position = 0; position < count; ++position) {
        std::string_view key = keys[position];
        std::size_t slot = hashOf(key) & mask;
        for (; slots[slot] != 0; slot = (slot + 1) & mask) {
            if (std::string_view(keys[slots[slot] - 1]) == key)
                return false;
        }
        slots[slot] = static_cast<std::uint32_t>(position + 1);
    }
    return true;
}

} // namespace foundation
