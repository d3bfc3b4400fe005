#include "platform/foundation/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace foundation;

TEST(NumberTest, RemembersTheEncodingItWasMadeFrom) {
    struct Case {
        Number number;
        const char* type;
    };
    const Case cases[] = {
        {Number::withBool(true), "c"},       {Number::withChar(1), "c"},          {Number::withUnsignedChar(1), "C"},
        {Number::withShort(1), "s"},         {Number::withUnsignedShort(1), "S"}, {Number::withInt(1), "i"},
        {Number::withUnsignedInt(1), "I"},   {Number::withLongLong(1), "q"},      {Number::withInteger(1), "q"},
        {Number::withUnsignedLong(1), "Q"},  {Number::withFloat(1), "f"},         {Number::withDouble(1), "d"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.number.objCType(), c.type);
}

TEST(NumberTest, ReadsAtOtherWidthsWithoutUndefinedConversions) {
    EXPECT_EQ(Number::withDouble(3.7).intValue(), 3);
    EXPECT_EQ(Number::withDouble(-3.7).longLongValue(), -3);
    EXPECT_EQ(Number::withInt(300).unsignedCharValue(), 44);
    EXPECT_EQ(Number::withInt(-1).unsignedIntValue(), 0xFFFFFFFFu);
    EXPECT_EQ(Number::withDouble(1e300).longLongValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Number::withDouble(-1e300).unsignedLongLongValue(), 0u);
    EXPECT_EQ(Number::withDouble(std::nan("")).intValue(), 0);
    EXPECT_TRUE(Number::withDouble(0.5).boolValue());
    EXPECT_FALSE(Number::withUnsignedLongLong(0).boolValue());
}

TEST(NumberTest, ComparesByValueAcrossStorages) {
    EXPECT_EQ(Number::withBool(true).compare(Number::withDouble(1.0)), ComparisonResult::Same);
    EXPECT_EQ(Number::withInt(-1).compare(Number::withUnsignedLongLong(0)), ComparisonResult::Ascending);
    EXPECT_EQ(Number::withUnsignedLongLong(UINT64_MAX).compare(Number::withLongLong(INT64_MAX)),
              ComparisonResult::Descending);
    EXPECT_EQ(Number::withFloat(0.5f).compare(Number::withDouble(0.25)), ComparisonResult::Descending);
}

TEST(NumberTest, WritesDecimalTextInShortestForm) {
    EXPECT_EQ(Number::withInt(5).stringValue(), "5");
    EXPECT_EQ(Number::withUnsignedLongLong(UINT64_MAX).stringValue(), "18446744073709551615");
    EXPECT_EQ(Number::withDouble(0.1).stringValue(), "0.1");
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
    other.set("b", Object("3"));
    other.set("c", Object("4"));
    EXPECT_EQ(*map.find("b")->string(), "1");
    EXPECT_EQ(other.begin()->first, "b");
    other.remove("b");
    EXPECT_EQ(other.begin()->first, "a");
    EXPECT_EQ(*other.find("c")->string(), "4");
}

TEST(ObjectTest, EqualityIsDeepAndNumbersCompareByValue) {
    Object a(Dictionary{{"x", Object(Array{Object(Number::withInt(1))})}});
    Object b(Dictionary{{"x", Object(Array{Object(Number::withDouble(1.0))})}});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(Object("1") == Object(Number::withInt(1)));
    EXPECT_EQ(Object::null(), Object());
}
