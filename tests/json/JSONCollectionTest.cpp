/*
 * Walks JSON values by position, by generator and by range-based for, and checks the key and value
 * pairs each way gives. A list uses its positions written as text for keys, a map uses its own
 * keys, and scalars, null and unknown values act as empty collections. Positions start at
 * startIndex and move on with successor up to endIndex, which lies past the last element.
 */
#include "json/JSON.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

using json::JSON;
using json::JSONIndex;
using json::Type;
using Pairs = std::vector<std::pair<std::string, JSON>>;

// Asks once more after the generator has run out, since it must go on answering none rather than
// start again or fail.
Pairs drain(json::JSONGenerator generator) {
    Pairs pairs;
    while (std::optional<JSON::Element> pair = generator.next())
        pairs.push_back(*pair);
    EXPECT_FALSE(generator.next());
    return pairs;
}

struct Gadget : foundation::OtherObject {
    std::string className() const override { return "Gadget"; }
};

TEST(JSONCollectionTest, ListPositions) {
    JSON list = {10, "a"};
    JSONIndex start = list.startIndex();
    JSONIndex end = list.endIndex();
    EXPECT_EQ(start.type(), Type::Array);
    EXPECT_EQ(start.arrayIndex(), 0);
    EXPECT_EQ(end.arrayIndex(), 2);
    EXPECT_TRUE(start < end);
    EXPECT_EQ(start.successor().arrayIndex(), 1);
    EXPECT_EQ(list.elementAt(start), (JSON::Element{"0", JSON(10)}));
    EXPECT_EQ(list.elementAt(start.successor()), (JSON::Element{"1", JSON("a")}));
    // Reading at the end position gives Null instead of failing.
    EXPECT_EQ(list.elementAt(end).second.type(), Type::Null);
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.isEmpty());
    EXPECT_EQ(drain(list.generate()), (Pairs{{"0", JSON(10)}, {"1", JSON("a")}}));
}

TEST(JSONCollectionTest, EmptyList) {
    JSON list = JSON::array({});
    EXPECT_TRUE(list.startIndex() == list.endIndex());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(drain(list.generate()).empty());
}

TEST(JSONCollectionTest, MapPositions) {
    JSON map = JSON::dictionary({{"a", 1}});
    EXPECT_EQ(drain(map.generate()), (Pairs{{"a", JSON(1)}}));
    EXPECT_EQ(map.elementAt(map.startIndex()), (JSON::Element{"a", JSON(1)}));
    EXPECT_TRUE(map.startIndex().successor() == map.endIndex());
    EXPECT_EQ(map.count(), 1);
}

TEST(JSONCollectionTest, ScalarsAreEmpty) {
    // JSON has no kind for Gadget, so this value has the type Unknown.
    JSON unknown = JSON::initWithObject(
        foundation::Object(std::shared_ptr<const foundation::OtherObject>(std::make_shared<Gadget>())));
    const JSON scalars[] = {JSON("t"), JSON(1), JSON(true), JSON(), unknown};
    for (const JSON& value : scalars) {
        // The array carries no names, so the raw value of the type labels a failure.
        SCOPED_TRACE(json::rawValue(value.type()));
        // Start and end are equal here, so <= holds and < does not, and a loop from one to the
        // other ends before its first step.
        EXPECT_EQ(value.startIndex().type(), Type::Unknown);
        EXPECT_TRUE(value.startIndex() == value.endIndex());
        EXPECT_TRUE(value.startIndex() <= value.endIndex());
        EXPECT_FALSE(value.startIndex() < value.endIndex());
        EXPECT_TRUE(value.isEmpty());
        EXPECT_EQ(value.count(), 0);
        EXPECT_TRUE(drain(value.generate()).empty());
        // A list position used on a value that is no list gives an empty key and a null without an
        // error, unlike a failed subscript, which carries one.
        JSON::Element element = value.elementAt(JSONIndex::arrayPosition(0));
        EXPECT_EQ(element.first, "");
        EXPECT_EQ(element.second.type(), Type::Null);
        EXPECT_FALSE(element.second.error());
    }
}

TEST(JSONCollectionTest, PositionsOfDifferentKindsAreUnrelated) {
    JSONIndex list = JSONIndex::arrayPosition(0);
    JSONIndex map = JSONIndex::dictionaryPosition(0);
    // Every comparison is false here, so one operator cannot be worked out by negating another:
    // that < is false does not make >= true.
    EXPECT_FALSE(list == map);
    EXPECT_FALSE(list < map);
    EXPECT_FALSE(list <= map);
    EXPECT_FALSE(list >= map);
    EXPECT_FALSE(list > map);
}

TEST(JSONCollectionTest, UnsupportedElementYieldsUnknown) {
    foundation::Array items{foundation::Object(foundation::Date{5})};
    JSON list = JSON::initWithObject(foundation::Object(items));
    // The list itself is accepted; the date shows up as Unknown, with its error, when the element
    // is read.
    std::optional<JSON::Element> pair = list.generate().next();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->second.type(), Type::Unknown);
    EXPECT_EQ(pair->second.error()->code(), 999);
}

TEST(JSONCollectionTest, GeneratorKeepsItsOwnCopy) {
    JSON list = {1, 2};
    json::JSONGenerator generator = list.generate();
    // Written after the generator was made and before it is drained, so a generator that shared
    // the list would give 9 first and not 1.
    list.setSubscriptPath({0}, JSON(9));
    EXPECT_EQ(drain(generator), (Pairs{{"0", JSON(1)}, {"1", JSON(2)}}));
}

TEST(JSONCollectionTest, RangeForWalksThePairs) {
    Pairs seen;
    // The map is a temporary, which the range-based for keeps alive until the loop ends. The
    // expected pairs rely on "x" coming before "y".
    for (auto [key, value] : JSON::dictionary({{"x", true}, {"y", "z"}}))
        seen.emplace_back(key, value);
    EXPECT_EQ(seen, (Pairs{{"x", JSON(true)}, {"y", JSON("z")}}));
    seen.clear();
    for (auto [key, value] : JSON{5, 6})
        seen.emplace_back(key, value);
    EXPECT_EQ(seen, (Pairs{{"0", JSON(5)}, {"1", JSON(6)}}));
}

} // namespace
