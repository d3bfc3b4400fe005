/*
 * Keeps entries in a list ordered by use, with a map from key to list position, so lookup,
 * reordering and eviction need no search. Both structures and the running cost change together
 * under one mutex.
 */
#include "imageloading/DataCache.h"

namespace imageloading {

DataCache::DataCache(std::size_t totalCostLimit) : totalCostLimit_(totalCostLimit) {}

DataCache::DataPtr DataCache::objectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    // splice relinks the node without copying it, so the iterator held in the index stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->data;
}

void DataCache::setObject(DataPtr data, const std::string& key) {
    if (!data)
        return;
    std::lock_guard lock(mutex_);
    // The old entry goes first, even when the new data then proves too large to store.
    if (auto found = index_.find(key); found != index_.end()) {
        totalCost_ -= found->second->data->size();
        entries_.erase(found->second);
        index_.erase(found);
    }
    // Storing it would push out every other entry and still break the bound.
    if (data->size() > totalCostLimit_)
        return;
    totalCost_ += data->size();
    entries_.push_front({key, std::move(data)});
    index_.emplace(key, entries_.begin());
    evictToLimit();
}

std::size_t DataCache::totalCost() const {
    std::lock_guard lock(mutex_);
    return totalCost_;
}

std::size_t DataCache::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// The caller must already hold the mutex. With a limit of 100 and sizes 60, 30 and 40, oldest
// first, dropping the 60 leaves 70.
void DataCache::evictToLimit() {
    while (totalCost_ > totalCostLimit_ && !entries_.empty()) {
        const Entry& oldest = entries_.back();
        totalCost_ -= oldest.data->size();
        // The key lives in the list node, so the index is cleared before the node is popped.
        index_.erase(oldest.key);
        entries_.pop_back();
    }
}

} // namespace imageloading
