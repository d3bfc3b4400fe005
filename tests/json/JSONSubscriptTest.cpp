#include "json/JSON.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

using json::JSON;
using json::JSONSubscriptType;
using json::Type;
using Path = std::vector<JSONSubscriptType>;

// {"a": [10, 20]}
JSON sample() {
    return JSON::dictionary({{"a", {10, 20}}});
}

struct ReadCase {
    const char* name;
    JSON value;
    Path path;
    Type type;
    std::int64_t code; // 0: no error
    // Compared only when an error is expected, so the row that succeeds leaves it empty.
    const char* text;
};

TEST(JSONSubscriptTest, ReadsAndTheirErrors) {
    // The code gives the kind of failure: 900 for a position outside the list, 500 for a missing
    // key, 901 for a step that does not match the value's kind. Negative positions do not count
    // from the end, so -1 is out of bounds. In "first failure wins" the error names "b", although
    // "c" and 0 follow it.
    const ReadCase cases[] = {
        {"element", sample(), {"a", 1}, Type::Number, 0, ""},
        {"past the end", sample(), {"a", 2}, Type::Null, 900, "Array[2] is out of bounds"},
        {"negative", sample(), {"a", -1}, Type::Null, 900, "Array[-1] is out of bounds"},
        {"first failure wins", sample(), {"b", "c", 0}, Type::Null, 500, "Dictionary[\"b\"] does not exist"},
        {"index into a map", sample(), {0}, Type::Null, 901, "Array[0] failure, It is not an array"},
        {"key into a list",
         JSON{1},
         {"x"},
         Type::Null,
         901,
         "Dictionary[\"x\"] failure, It is not an dictionary"},
        {"key into a text",
         JSON("t"),
         {"x", 3},
         Type::Null,
         901,
         "Dictionary[\"x\"] failure, It is not an dictionary"},
        {"index into a number", JSON(5), {-7}, Type::Null, 901, "Array[-7] failure, It is not an array"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        JSON result = c.value.subscriptPath(c.path);
        EXPECT_EQ(result.type(), c.type);
        if (c.code == 0) {
            EXPECT_FALSE(result.error());
            continue;
        }
        // Ends the test if there is no error, because the lines below dereference it.
        ASSERT_TRUE(result.error());
        EXPECT_EQ(result.error()->domain(), "TolveyJSONErrorDomain");
        EXPECT_EQ(result.error()->code(), c.code);
        EXPECT_EQ(result.error()->localizedDescription(), c.text);
    }
    // Steps can also be passed as separate arguments instead of a Path.
    EXPECT_EQ(sample().subscriptPath("a", 1).intValue(), 20);
}

TEST(JSONSubscriptTest, LaterStepsHandOnTheSameErrorObject) {
    JSON failed = sample().subscriptPath("b");
    JSON further = failed.subscriptPath("c", 0, "d");
    // The further steps make no error of their own, so the one that names "b" is what the caller
    // sees.
    EXPECT_EQ(further.error(), failed.error());
}

TEST(JSONSubscriptTest, EmptyPathGivesTheValueItself) {
    JSON failed = sample().subscriptPath("b");
    JSON same = failed.subscriptPath(Path{});
    EXPECT_EQ(same.type(), Type::Null);
    EXPECT_EQ(same.error(), failed.error());
}

struct Gadget : foundation::OtherObject {
    std::string className() const override { return "Gadget"; }
};

TEST(JSONSubscriptTest, UnsupportedElementGivesUnknown) {
    foundation::Array list{
        foundation::Object(std::shared_ptr<const foundation::OtherObject>(std::make_shared<Gadget>()))};
    // The step itself succeeds, but JSON has no kind for the element, so the result is Unknown
    // with code 999 and not the Null of a failed step.
    JSON result = JSON::initWithObject(foundation::Object(list)).subscriptPath(0);
    EXPECT_EQ(result.type(), Type::Unknown);
    EXPECT_EQ(result.error()->code(), 999);
}

struct WriteCase {
    const char* name;
    JSON value;
    Path path;
    JSON newValue;
    JSON expected;
};

TEST(JSONSubscriptTest, Writes) {
    JSON failed = JSON::dictionary({}).subscriptPath("missing");
    // Rows whose path does not fit expect the value back unchanged: position 5 does not lengthen a
    // list of three, and no map is made for the missing "z". In "through a list" the path "a", 1
    // turns [0, 0] into [0, 7], so a change made deep down has to reach the containers above it.
    const WriteCase cases[] = {
        {"adds a key",
         JSON::dictionary({{"a", 1}}),
         {"c"},
         JSON("t"),
         JSON::dictionary({{"a", 1}, {"c", "t"}})},
        {"replaces a key", JSON::dictionary({{"a", 1}}), {"a"}, JSON("t"), JSON::dictionary({{"a", "t"}})},
        {"replaces an element", {1, 2, 3}, {1}, JSON(true), {1, true, 3}},
        {"index past the end", {1, 2, 3}, {5}, JSON(9), {1, 2, 3}},
        {"negative index", {1, 2, 3}, {-1}, JSON(9), {1, 2, 3}},
        {"key into a list", {1, 2, 3}, {"k"}, JSON(9), {1, 2, 3}},
        {"index into a map", JSON::dictionary({{"a", 1}}), {0}, JSON(9), JSON::dictionary({{"a", 1}})},
        {"empty path", JSON::dictionary({{"a", 1}}), {}, JSON(9), JSON::dictionary({{"a", 1}})},
        {"through an existing map",
         JSON::dictionary({{"a", JSON::dictionary({})}}),
         {"a", "b"},
         JSON(1),
         JSON::dictionary({{"a", JSON::dictionary({{"b", 1}})}})},
        {"no map is created",
         JSON::dictionary({{"a", JSON::dictionary({})}}),
         {"z", "b"},
         JSON(1),
         JSON::dictionary({{"a", JSON::dictionary({})}})},
        {"through a list",
         JSON::dictionary({{"a", {0, 0}}}),
         {"a", 1},
         JSON(7),
         JSON::dictionary({{"a", {0, 7}}})},
        {"scalar stays scalar", JSON(5), {"k"}, JSON(1), JSON(5)},
        {"failed value stores null",
         JSON::dictionary({{"a", 1}}),
         {"a"},
         failed,
         JSON::dictionary({{"a", nullptr}})},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The write changes the value in place and the table is const, so each row works on a
        // copy.
        JSON value = c.value;
        value.setSubscriptPath(c.path, c.newValue);
        // Equality keeps bool and number apart, so a true stored as 1 would fail the "replaces an
        // element" row.
        EXPECT_EQ(value, c.expected);
    }
}

TEST(JSONSubscriptTest, AWrittenBoolReadsBackAsBool) {
    JSON list = {1, 2};
    // The bool takes the place of a number, and must keep its own kind rather than read back as 1.
    list.setSubscriptPath({0}, JSON(true));
    EXPECT_EQ(list.subscriptPath(0).type(), Type::Bool);
}

TEST(JSONSubscriptTest, WritesWithTheStepsAsSeparateArguments) {
    JSON value = JSON::dictionary({{"a", {0, 0}}});
    value.setSubscriptPath("a", 1, JSON(7));
    EXPECT_EQ(value, JSON::dictionary({{"a", {0, 7}}}));
    value.setSubscriptPath("b", "text");
    EXPECT_EQ(value.subscriptPath("b").rawString(), "text");
    value.setSubscriptPath("z", 0, 1);
    EXPECT_FALSE(value.rawDictionary().contains("z"));
}

} // namespace
