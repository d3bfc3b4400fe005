#include "json/JSON.h"
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using foundation::Number;
using json::JSON;

// Holds all the answers together because one operator cannot tell the cases apart: < is false for
// equal values and for unrelated ones alike.
struct Relations {
    bool equal, less, lessOrEqual, greaterOrEqual, greater;
    bool operator==(const Relations&) const = default;
};

Relations relate(const JSON& left, const JSON& right) {
    return {left == right, left<right, left <= right, left >= right, left> right};
}

// Even <= and >= are false for an unrelated pair; only !=, which is checked separately, is true.
constexpr Relations kUnrelated{false, false, false, false, false};
constexpr Relations kEqual{true, false, true, true, false};
constexpr Relations kBefore{false, true, true, false, false};
constexpr Relations kAfter{false, false, false, true, true};

struct Gadget : foundation::OtherObject {
    std::string className() const override { return "Gadget"; }
};

struct Case {
    const char* name;
    JSON left;
    JSON right;
    Relations expected;
};

TEST(JSONComparisonTest, OperatorsByKind) {
    // Two nulls with different errors, one from a missing key and one from an index into a number.
    // Equality must look past the error.
    JSON failedA = JSON::dictionary({}).subscriptPath("a");
    JSON failedB = JSON(1).subscriptPath(0);
    JSON unknown = JSON::initWithObject(
        foundation::Object(std::shared_ptr<const foundation::OtherObject>(std::make_shared<Gadget>())));
    // "B" comes before "a" because its byte 0x42 is less than 0x61, so case is not folded. The two
    // spellings of café differ in bytes, a single é against an e followed by a combining accent,
    // and still count as equal. An unknown value is not equal even to itself.
    const Case cases[] = {
        {"integer and floating of one value", JSON(1), JSON(1.0), kEqual},
        {"integer above floating", JSON(2), JSON(1.5), kAfter},
        {"floating below integer", JSON(1.5), JSON(2), kBefore},
        {"bool and number", JSON(true), JSON(1), kUnrelated},
        {"text and number", JSON("1"), JSON(1), kUnrelated},
        {"text and null", JSON("a"), JSON(), kUnrelated},
        {"texts", JSON("abc"), JSON("abd"), kBefore},
        {"prefix first", JSON("ab"), JSON("abc"), kBefore},
        {"same text", JSON("abc"), JSON("abc"), kEqual},
        {"ASCII byte order", JSON("B"), JSON("a"), kBefore},
        {"canonically equivalent", JSON("caf\u00e9"), JSON("cafe\u0301"), kEqual},
        {"beyond ASCII ordered", JSON("\u00e9a"), JSON("\u00e9b"), kBefore},
        {"same bools", JSON(true), JSON(true), kEqual},
        {"different bools", JSON(false), JSON(true), kUnrelated},
        {"nulls with different errors", failedA, failedB, kEqual},
        {"unknown and itself", unknown, unknown, kUnrelated},
        {"equal lists", {1, "a"}, {1, "a"}, kEqual},
        {"lists have no order", {1}, {2}, kUnrelated},
        {"equal maps", JSON::dictionary({{"a", 1}}), JSON::dictionary({{"a", 1}}), kEqual},
        {"different maps", JSON::dictionary({{"a", 1}}), JSON::dictionary({{"a", 2}}), kUnrelated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(relate(c.left, c.right), c.expected);
        EXPECT_EQ(c.left != c.right, !c.expected.equal);
    }
}

TEST(JSONComparisonTest, StaleTextOfANumberIsIgnored) {
    JSON left("stale");
    // The value held a text before, so this fails if the comparison looks at anything beyond the
    // content of the present kind.
    left.setIntValue(3);
    EXPECT_EQ(left, JSON(3));
}

TEST(JSONComparisonTest, NumberRuleKeepsBooleansApart) {
    Number yes = Number::withBool(true);
    Number no = Number::withBool(false);
    Number one = Number::withInteger(1);
    // A bool and a number are neither equal nor ordered, although true would count as 1, so only
    // the not-equal helper answers true.
    EXPECT_FALSE(json::numbersEqual(yes, one));
    EXPECT_TRUE(json::numbersNotEqual(yes, one));
    EXPECT_FALSE(json::numberLess(yes, one));
    EXPECT_FALSE(json::numberLessOrEqual(yes, one));
    EXPECT_FALSE(json::numberGreaterOrEqual(yes, one));
    EXPECT_FALSE(json::numberGreater(yes, one));

    // Between two bools the helpers do know an order, false before true, whereas the JSON
    // operators call different bools unrelated.
    EXPECT_TRUE(json::numberLess(no, yes));
    EXPECT_FALSE(json::numbersEqual(no, yes));
    EXPECT_TRUE(json::numbersNotEqual(no, yes));
    EXPECT_TRUE(json::numberGreaterOrEqual(Number::withInteger(2), Number::withDouble(1.5)));
    EXPECT_TRUE(json::numbersEqual(Number::withInteger(1), Number::withDouble(1.0)));
}

TEST(JSONComparisonTest, NumbersAndTextsCompareExactly) {
    const Case cases[] = {
        {"2^53 + 1 and the double 2^53", JSON(std::int64_t{9007199254740993}), JSON(9007199254740992.0),
         kAfter},
        {"INT64_MAX and the double 2^63", JSON(INT64_MAX), JSON(9223372036854775808.0), kBefore},
        {"NaN and a number", JSON(std::nan("")), JSON(0.0), kBefore},
        {"different invalid UTF-8", JSON("\xff"), JSON("\xfe"), kAfter},
        {"invalid UTF-8 and U+FFFD", JSON("\xff"), JSON("\uFFFD"), kAfter},
        {"same invalid UTF-8", JSON("a\xff"), JSON("a\xff"), kEqual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(relate(c.left, c.right), c.expected);
    }
}

// Inside containers the platform number's equality decides; it keeps booleans apart too.
TEST(JSONComparisonTest, ContainersKeepBooleansApartFromNumbers) {
    EXPECT_FALSE(JSON({true}) == JSON({1}));
    EXPECT_FALSE(JSON::dictionary({{"a", false}}) == JSON::dictionary({{"a", 0}}));
    EXPECT_EQ(JSON({true, 1}), JSON({true, 1.0}));
}

TEST(JSONComparisonTest, VeryDeepValuesAreComparedWithoutRecursion) {
    auto build = [](int leaf) {
        JSON value(leaf);
        for (int i = 0; i < 200000; ++i)
            value = JSON::array({value});
        return value;
    };
    JSON deep = build(1);
    EXPECT_EQ(deep, build(1));
    EXPECT_FALSE(deep == build(2));
}

} // namespace
