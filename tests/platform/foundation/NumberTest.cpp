/*
 * Pins down the value types that share one header: numbers that remember their source type, and
 * arrays, maps and objects with value semantics. Number tests cover conversion, comparison and
 * text across storage types. Container tests copy first and then change one side, checking that
 * the other stays as it was and that maps keep insertion order.
 */
#include "platform/foundation/Object.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace foundation;

TEST(NumberTest, RemembersTheEncodingItWasMadeFrom) {
    struct Case {
        Number number;
        const char* type;
    };
    // The codes are Objective-C type encodings. Bool shares "c" with char and withInteger shares
    // "q" with withLongLong, so the code alone cannot tell those pairs apart.
    const Case cases[] = {
        {Number::withBool(true), "c"},       {Number::withChar(1), "c"},
        {Number::withUnsignedChar(1), "C"},  {Number::withShort(1), "s"},
        {Number::withUnsignedShort(1), "S"}, {Number::withInt(1), "i"},
        {Number::withUnsignedInt(1), "I"},   {Number::withLongLong(1), "q"},
        {Number::withInteger(1), "q"},       {Number::withUnsignedLong(1), "Q"},
        {Number::withFloat(1), "f"},         {Number::withDouble(1), "d"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.number.objCType(), c.type);
}

TEST(NumberTest, ReadsAtOtherWidthsWithoutUndefinedConversions) {
    EXPECT_EQ(Number::withDouble(3.7).intValue(), 3);
    EXPECT_EQ(Number::withDouble(-3.7).longLongValue(), -3);
    // Integer narrowing wraps: 300 - 256 = 44, and -1 becomes all ones below.
    EXPECT_EQ(Number::withInt(300).unsignedCharValue(), 44);
    EXPECT_EQ(Number::withInt(-1).unsignedIntValue(), 0xFFFFFFFFu);
    // Casting an out-of-range double to an integer is undefined in C++, so these reads clamp to
    // the nearest limit, and NaN reads as 0.
    EXPECT_EQ(Number::withDouble(1e300).longLongValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Number::withDouble(-1e300).unsignedLongLongValue(), 0u);
    EXPECT_EQ(Number::withDouble(std::nan("")).intValue(), 0);
    // Truth is tested on the stored value; truncating to an integer first would turn 0.5 into
    // false.
    EXPECT_TRUE(Number::withDouble(0.5).boolValue());
    EXPECT_FALSE(Number::withUnsignedLongLong(0).boolValue());
}

TEST(NumberTest, ComparesByValueAcrossStorages) {
    EXPECT_EQ(Number::withBool(true).compare(Number::withDouble(1.0)), ComparisonResult::Same);
    // Mixed signs need care: C++ would convert -1 to the largest unsigned value and order this
    // pair the wrong way round.
    EXPECT_EQ(Number::withInt(-1).compare(Number::withUnsignedLongLong(0)), ComparisonResult::Ascending);
    EXPECT_EQ(Number::withUnsignedLongLong(UINT64_MAX).compare(Number::withLongLong(INT64_MAX)),
              ComparisonResult::Descending);
    EXPECT_EQ(Number::withFloat(0.5f).compare(Number::withDouble(0.25)), ComparisonResult::Descending);
}

TEST(NumberTest, WritesDecimalTextInShortestForm) {
    EXPECT_EQ(Number::withInt(5).stringValue(), "5");
    EXPECT_EQ(Number::withUnsignedLongLong(UINT64_MAX).stringValue(), "18446744073709551615");
    EXPECT_EQ(Number::withDouble(0.1).stringValue(), "0.1");
    // Shortest form is judged at float width; widened to double, 0.1f would print as
    // 0.10000000149011612.
    EXPECT_EQ(Number::withFloat(0.1f).stringValue(), "0.1");
    EXPECT_EQ(Number::withBool(true).stringValue(), "1");
}

TEST(ObjectTest, ContainersAreSharedUntilChanged) {
    Array list{Object("a"), Object(Number::withInt(1))};
    Array copy = list;
    copy.push_back(Object::null());
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(copy.size(), 3u);

    Dictionary map{{"b", Object("1")}, {"a", Object("2")}};
    Dictionary other = map;
    // Replacing a value keeps the key's place, so "b" is still first below, while the new key "c"
    // goes to the end.
    other.set("b", Object("3"));
    other.set("c", Object("4"));
    EXPECT_EQ(*map.find("b")->string(), "1");
    EXPECT_EQ(other.begin()->first, "b");
    other.remove("b");
    EXPECT_EQ(other.begin()->first, "a");
    EXPECT_EQ(*other.find("c")->string(), "4");
}

// Past a handful of entries a map looks keys up through an index, which every change must keep right.
TEST(ObjectTest, LargeMapsKeepOrderAndFindEveryKeyThroughChanges) {
    Dictionary map;
    for (int i = 0; i < 40; ++i)
        map.set("key" + std::to_string(i), Object(Number::withInt(i)));
    // This copy shares the full map before any change and is checked last, so a write that leaked
    // through would show there.
    Dictionary shared = map;
    map.set("key3", Object("replaced"));
    // Removing the first entry moves all later ones down by one, so any stored positions must
    // follow.
    map.remove("key0");
    // Removes the 28 keys from 39 down to 12; with key0 gone too, 40 - 1 - 28 = 11 remain.
    for (int i = 39; i >= 12; --i)
        map.remove("key" + std::to_string(i));
    ASSERT_EQ(map.size(), 11u);
    EXPECT_EQ(map.begin()->first, "key1");
    EXPECT_EQ(*map.find("key3")->string(), "replaced");
    EXPECT_EQ(map.find("key11")->number()->intValue(), 11);
    EXPECT_FALSE(map.contains("key0"));
    EXPECT_FALSE(map.contains("key20"));
    // A removed key that is set again counts as new and goes last, not back to its old place.
    map.set("key0", Object::null());
    EXPECT_EQ((map.end() - 1)->first, "key0");
    ASSERT_EQ(shared.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(shared.find("key" + std::to_string(i))->number()->intValue(), i);
}

TEST(ObjectTest, MapsMadeFromEntriesKeepTheFirstPlaceAndTheLastValueOfARepeatedKey) {
    // Runs one small and one larger map, since lookup works differently as a map grows.
    for (int count : {3, 30}) {
        std::vector<Dictionary::Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.emplace_back("key" + std::to_string(i), Object(Number::withInt(i)));
        // Makes count + 1 entries but only count distinct keys, hence the size expected below.
        entries.emplace_back("key1", Object("last"));
        Dictionary map(std::move(entries));
        ASSERT_EQ(map.size(), static_cast<std::size_t>(count)) << count;
        EXPECT_EQ(map.begin()[1].first, "key1");
        EXPECT_EQ(*map.find("key1")->string(), "last");
        EXPECT_EQ(map.find("key2")->number()->intValue(), 2);
    }
}

TEST(ObjectTest, EqualityIsDeepAndNumbersCompareByValue) {
    Object a(Dictionary{{"x", Object(Array{Object(Number::withInt(1))})}});
    // The difference between int 1 and double 1.0 sits two containers deep, so equality has to
    // recurse and compare numbers by value.
    Object b(Dictionary{{"x", Object(Array{Object(Number::withDouble(1.0))})}});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(Object("1") == Object(Number::withInt(1)));
    EXPECT_EQ(Object::null(), Object());
}
