/*
 * Checks Number and the Object containers by value. The Number tests cover the type code kept from
 * construction, conversion to other widths, exact ordering and equality, and decimal text. The
 * Object tests cover copies that stay independent once one is changed, entry order and lookup in
 * small and large maps, deep equality, and trees far too deep for recursive handling.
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
    // Different constructors can give one code: a boolean and a char are both "c", and withInteger
    // and withLongLong are both "q".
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
    // Fractions are cut toward zero, so 3.7 reads as 3 and -3.7 as -3.
    EXPECT_EQ(Number::withDouble(3.7).intValue(), 3);
    EXPECT_EQ(Number::withDouble(-3.7).longLongValue(), -3);
    // Integers wrap to the narrower width: 300 - 256 = 44, and -1 read as 32 unsigned bits is
    // 0xFFFFFFFF.
    EXPECT_EQ(Number::withInt(300).unsignedCharValue(), 44);
    EXPECT_EQ(Number::withInt(-1).unsignedIntValue(), 0xFFFFFFFFu);
    // A plain C++ cast of a floating value outside the target's range is undefined. Here it stops
    // at the nearest end of the range, so -1e300 read as unsigned is 0, and NaN reads as 0.
    EXPECT_EQ(Number::withDouble(1e300).longLongValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Number::withDouble(-1e300).unsignedLongLongValue(), 0u);
    EXPECT_EQ(Number::withDouble(std::nan("")).intValue(), 0);
    // Truth means not zero, tested before any cut to an integer; 0.5 cut first would read as
    // false.
    EXPECT_TRUE(Number::withDouble(0.5).boolValue());
    EXPECT_FALSE(Number::withUnsignedLongLong(0).boolValue());
}

TEST(NumberTest, ComparesByValueAcrossStorages) {
    EXPECT_EQ(Number::withBool(true).compare(Number::withDouble(1.0)), ComparisonResult::Same);
    // Casting -1 to unsigned would make it the largest value and turn the order round. In the next
    // check, casting UINT64_MAX to signed would make it -1.
    EXPECT_EQ(Number::withInt(-1).compare(Number::withUnsignedLongLong(0)), ComparisonResult::Ascending);
    EXPECT_EQ(Number::withUnsignedLongLong(UINT64_MAX).compare(Number::withLongLong(INT64_MAX)),
              ComparisonResult::Descending);
    EXPECT_EQ(Number::withFloat(0.5f).compare(Number::withDouble(0.25)), ComparisonResult::Descending);
}

// Integers are never rounded to a double to be compared, a boolean equals only a boolean, and NaN is
// the same only as NaN (below every other number), so equality stays an equivalence.
TEST(NumberTest, ComparesExactly) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        Number left;
        Number right;
        // The order and the equality are separate columns because they can disagree: true and 1
        // compare as Same yet are not equal.
        ComparisonResult order;
        bool equal;
    };
    // As a double, 2^53 + 1 rounds to 2^53, and INT64_MAX and UINT64_MAX round up to 2^63 and
    // 2^64. Comparing through doubles would therefore report Same for those three rows. -2^63 is
    // exact as a double, so INT64_MIN really equals it.
    const Case cases[] = {
        {"integer and floating of one value", Number::withInteger(1), Number::withDouble(1.0),
         ComparisonResult::Same, true},
        {"2^53 + 1 and the double 2^53", Number::withLongLong(9007199254740993),
         Number::withDouble(9007199254740992.0), ComparisonResult::Descending, false},
        {"INT64_MAX and the double 2^63", Number::withLongLong(INT64_MAX),
         Number::withDouble(9223372036854775808.0), ComparisonResult::Ascending, false},
        {"UINT64_MAX and the double 2^64", Number::withUnsignedLongLong(UINT64_MAX),
         Number::withDouble(18446744073709551616.0), ComparisonResult::Ascending, false},
        {"INT64_MIN and the double -2^63", Number::withLongLong(INT64_MIN),
         Number::withDouble(-9223372036854775808.0), ComparisonResult::Same, true},
        {"negative integer above a lower fraction", Number::withInteger(-1), Number::withDouble(-1.5),
         ComparisonResult::Descending, false},
        {"unsigned above a negative fraction", Number::withUnsignedInt(0), Number::withDouble(-0.5),
         ComparisonResult::Descending, false},
        {"integer below infinity", Number::withLongLong(INT64_MAX), Number::withDouble(INFINITY),
         ComparisonResult::Ascending, false},
        {"boolean true and integer 1", Number::withBool(true), Number::withInteger(1), ComparisonResult::Same,
         false},
        {"boolean false and floating 0", Number::withBool(false), Number::withDouble(0),
         ComparisonResult::Same, false},
        {"two booleans", Number::withBool(true), Number::withChar(1), ComparisonResult::Same, true},
        {"NaN and zero", Number::withDouble(nan), Number::withDouble(0), ComparisonResult::Ascending, false},
        {"NaN and an integer", Number::withDouble(nan), Number::withInteger(-5), ComparisonResult::Ascending,
         false},
        {"integer and NaN", Number::withUnsignedLongLong(0), Number::withFloat(NAN),
         ComparisonResult::Descending, false},
        {"NaN and minus infinity", Number::withDouble(nan), Number::withDouble(-INFINITY),
         ComparisonResult::Ascending, false},
        {"NaN and NaN", Number::withDouble(nan), Number::withFloat(NAN), ComparisonResult::Same, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left.compare(c.right), c.order);
        // Equality is checked from both sides, since the operands are often stored differently and
        // the answer must not depend on which is on the left.
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
    }
}

TEST(NumberTest, WritesDecimalTextInShortestForm) {
    EXPECT_EQ(Number::withInt(5).stringValue(), "5");
    EXPECT_EQ(Number::withUnsignedLongLong(UINT64_MAX).stringValue(), "18446744073709551615");
    EXPECT_EQ(Number::withDouble(0.1).stringValue(), "0.1");
    // The shortest form is chosen for a float; the same value widened to double would need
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
    // Setting a key that exists keeps its place, so b stays first, while the new key c goes to the
    // end.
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
    // Taken before the changes below; the last loop checks that this copy still has all 40
    // original entries.
    Dictionary shared = map;
    map.set("key3", Object("replaced"));
    map.remove("key0");
    // With key0 gone from the front and key12 to key39 from the back, key1 to key11 are left,
    // which is 11 entries. Removing key0 moved each of them one place forward, and lookup must
    // follow.
    for (int i = 39; i >= 12; --i)
        map.remove("key" + std::to_string(i));
    ASSERT_EQ(map.size(), 11u);
    EXPECT_EQ(map.begin()->first, "key1");
    EXPECT_EQ(*map.find("key3")->string(), "replaced");
    EXPECT_EQ(map.find("key11")->number()->intValue(), 11);
    EXPECT_FALSE(map.contains("key0"));
    EXPECT_FALSE(map.contains("key20"));
    // A key that was removed and set again counts as new and goes to the end, not to its old
    // place.
    map.set("key0", Object::null());
    EXPECT_EQ((map.end() - 1)->first, "key0");
    ASSERT_EQ(shared.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(shared.find("key" + std::to_string(i))->number()->intValue(), i);
}

TEST(ObjectTest, MapsMadeFromEntriesKeepTheFirstPlaceAndTheLastValueOfARepeatedKey) {
    // Runs with a small and a large count, because lookup works differently past a handful of
    // entries.
    for (int count : {3, 30}) {
        std::vector<Dictionary::Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.emplace_back("key" + std::to_string(i), Object(Number::withInt(i)));
        // The entries now number count + 1 but hold only count distinct keys.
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
    // Differs from the first only in holding 1.0 where that holds 1, two levels down.
    Object b(Dictionary{{"x", Object(Array{Object(Number::withDouble(1.0))})}});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(Object("1") == Object(Number::withInt(1)));
    EXPECT_EQ(Object::null(), Object());
}

// Trees built in code are not bounded by the reader's depth limit.
TEST(ObjectTest, VeryDeepTreesAreComparedAndDestroyedWithoutRecursion) {
    constexpr int kDepth = 200000;
    // Wraps the leaf in arrays and one-key maps by turns, so both container kinds occur all the
    // way down.
    auto build = [](int leaf) {
        Object tree(Number::withInt(leaf));
        for (int i = 0; i < kDepth; ++i)
            tree = i % 2 ? Object(Array{tree}) : Object(Dictionary{{"k", tree}});
        return tree;
    };
    Object left = build(1);
    EXPECT_EQ(left, build(1));
    // The trees differ only in the innermost leaf, so the comparison has to go through all 200000
    // levels to find it.
    EXPECT_FALSE(left == build(2));
    // A second holder of the tree: clearing left leaves it in use, and clearing shared then
    // destroys it in full depth.
    Object shared = left;
    left = Object();
    shared = Object();
}

TEST(ObjectTest, SharedLongTextsAreTextsLikeAnyOther) {
    Object text(std::string(100, 'x'));
    Object copy = text;
    // Equal data pointers show that the copy uses the same buffer instead of duplicating the 100
    // bytes.
    EXPECT_EQ(copy.string()->data(), text.string()->data());
    EXPECT_EQ(copy.kind(), Object::Kind::String);
    // This text has a buffer of its own, so equality must compare the bytes and not the pointers.
    EXPECT_EQ(copy, Object(std::string_view(std::string(100, 'x'))));
    EXPECT_FALSE(copy == Object(std::string(99, 'x')));
    EXPECT_EQ(*Object("short").string(), "short");
}
