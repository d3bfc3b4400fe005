#pragma once

#include "platform/foundation/Object.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace imageloading {

/// A thread-safe memory cache of byte buffers by text key. The program never removes an entry; the cache
/// drops the least recently used ones by itself once their total size passes the cost limit.
class DataCache {
public:
    using DataPtr = std::shared_ptr<const foundation::Data>;

    /// Far above what the pictures of a session need, so that eviction only guards the process's memory.
    static constexpr std::size_t kDefaultTotalCostLimit = std::size_t{256} * 1024 * 1024;

    explicit DataCache(std::size_t totalCostLimit = kDefaultTotalCostLimit);
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    /// The bytes stored under `key` (and marks them recently used); nullptr when there are none.
    DataPtr objectForKey(const std::string& key);
    /// Stores `data` under `key`, replacing an earlier entry; its cost is its size.
    void setObject(DataPtr data, const std::string& key);

    std::size_t totalCostLimit() const { return totalCostLimit_; }
    /// The summed size of the entries held.
    std::size_t totalCost() const;
    std::size_t count() const;

private:
    struct Entry {
        std::string key;
        DataPtr data;
    };
    using Recency = std::list<Entry>; // most recently used first

    void evictToLimit();

    const std::size_t totalCostLimit_;
    mutable std::mutex mutex_;
    Recency entries_;
    std::unordered_map<std::string, Recency::iterator> index_;
    std::size_t totalCost_ = 0;
};

} // namespace imageloading
