/*
 * Checks a keyed byte store whose entries cost their size: replacement, eviction of the least
 * recently used entry past a limit, and refusal of an entry larger than the limit.
 */
#include "imageloading/DataCache.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using imageloading::DataCache;

// The size doubles as the entry's cost; the value only matters where contents are compared.
DataCache::DataPtr bytes(std::size_t size, std::uint8_t value = 7) {
    return std::make_shared<const foundation::Data>(size, value);
}

TEST(DataCacheTest, KeepsBytesByKeyAndReplacesAnEarlierEntry) {
    DataCache cache;
    EXPECT_EQ(cache.totalCostLimit(), DataCache::kDefaultTotalCostLimit);
    EXPECT_EQ(cache.objectForKey("a"), nullptr);
    cache.setObject(bytes(3, 1), "a");
    cache.setObject(bytes(5, 2), "a");
    auto stored = cache.objectForKey("a");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, foundation::Data(5, 2));
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.totalCost(), 5u);
}

TEST(DataCacheTest, PastTheCostLimitTheLeastRecentlyUsedGoFirst) {
    DataCache cache(10);
    cache.setObject(bytes(4), "a");
    cache.setObject(bytes(4), "b");
    ASSERT_TRUE(cache.objectForKey("a")); // now "b" is the oldest
    // Three entries of 4 would cost 12, over the limit of 10; dropping "b" brings the total back
    // to 8.
    cache.setObject(bytes(4), "c");
    EXPECT_TRUE(cache.objectForKey("a"));
    EXPECT_EQ(cache.objectForKey("b"), nullptr);
    EXPECT_TRUE(cache.objectForKey("c"));
    EXPECT_EQ(cache.totalCost(), 8u);
}

TEST(DataCacheTest, AnEntryLargerThanTheLimitIsNotKeptAndPushesNothingOut) {
    DataCache cache(10);
    cache.setObject(bytes(4), "a");
    cache.setObject(bytes(4), "huge");
    // The refused entry still removes the earlier one under its key, so the total is 4, from "a"
    // alone, and not 8.
    cache.setObject(bytes(11), "huge");
    EXPECT_EQ(cache.objectForKey("huge"), nullptr);
    EXPECT_TRUE(cache.objectForKey("a"));
    EXPECT_EQ(cache.totalCost(), 4u);
}

} // namespace
