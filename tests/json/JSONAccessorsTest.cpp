#include "json/JSON.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

using foundation::Number;
using foundation::Object;
using json::JSON;
using json::Type;

// JSON has no kind for this object type, so wrapping it gives a value of type Unknown that carries
// an error.
struct Gadget : foundation::OtherObject {
    std::string className() const override { return "Gadget"; }
};

JSON unknown() {
    return JSON::initWithObject(
        Object(std::shared_ptr<const foundation::OtherObject>(std::make_shared<Gadget>())));
}

struct StringCase {
    const char* name;
    JSON value;
    std::optional<std::string> optional;
    // Answer of the converting reader, stringValue; the field above holds that of optionalString.
    // The other tables follow the same pattern.
    std::string value_;
};

TEST(JSONAccessorsTest, Strings) {
    // Braces build a list and parentheses a scalar: JSON{1} is a list of one element, JSON(5) a
    // number.
    const StringCase cases[] = {
        {"text", JSON("t"), "t", "t"},
        {"number", JSON(5), std::nullopt, "5"},
        {"floating", JSON(2.5), std::nullopt, "2.5"},
        {"bool", JSON(true), std::nullopt, "true"},
        {"null", JSON(), std::nullopt, ""},
        {"list", JSON{1}, std::nullopt, ""},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.optionalString(), c.optional);
        EXPECT_EQ(c.value.stringValue(), c.value_);
    }
}

struct BoolCase {
    const char* name;
    JSON value;
    std::optional<bool> optional;
    bool value_;
};

TEST(JSONAccessorsTest, Bools) {
    // optionalBool accepts nothing but a real bool, while boolValue also converts numbers and
    // texts: 1, "YES" and "true" give true, 0 and "no" give false.
    const BoolCase cases[] = {
        {"true", JSON(true), true, true},
        {"false", JSON(false), false, false},
        {"number 1", JSON(1), std::nullopt, true},
        {"number 0", JSON(0), std::nullopt, false},
        {"text YES", JSON("YES"), std::nullopt, true},
        {"text true", JSON("true"), std::nullopt, true},
        {"text no", JSON("no"), std::nullopt, false},
        {"list", JSON{true}, std::nullopt, false},
        {"null", JSON(), std::nullopt, false},
    };
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.optionalBool(), c.optional);
        EXPECT_EQ(c.value.boolValue(), c.value_);
        // The conversion to bool follows the content and not its presence, so JSON(false) and
        // JSON(0) both fail an if.
        EXPECT_EQ(static_cast<bool>(c.value), c.value_);
    }
}

struct IntCase {
    const char* name;
    JSON value;
    std::optional<std::int64_t> optional;
    std::int64_t value_;
};

TEST(JSONAccessorsTest, IntegersReadTextsOnlyWhenWhollyANumber) {
    // Text is converted only if all of it, apart from surrounding white space, is a number: " 7
    // \n" gives 7, but "5 apples" gives 0 and not 5. Fractions are dropped, so "3.9" and 3.7 both
    // give 3. optionalInt refuses every text here, yet takes a floating number and a bool.
    const IntCase cases[] = {
        {"number", JSON(7), 7, 7},
        {"text 5", JSON("5"), std::nullopt, 5},
        {"text with a word after", JSON("5 apples"), std::nullopt, 0},
        {"text with spaces around", JSON(" 7 \n"), std::nullopt, 7},
        {"text 3.9", JSON("3.9"), std::nullopt, 3},
        {"floating 3.7", JSON(3.7), 3, 3},
        {"bool true", JSON(true), 1, 1},
        {"null", JSON(), std::nullopt, 0},
        {"list", JSON{1}, std::nullopt, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.optionalInt(), c.optional);
        EXPECT_EQ(c.value.intValue(), c.value_);
    }
}

TEST(JSONAccessorsTest, NumberValueIsNeverNone) {
    // Even Null has a number to give, a Double holding 0.0, so callers need not check for none.
    EXPECT_EQ(JSON().numberValue().encoding(), Number::Encoding::Double);
    EXPECT_EQ(JSON().numberValue().doubleValue(), 0.0);
    EXPECT_EQ(JSON("-1.5e1").doubleValue(), -15.0);
    EXPECT_FALSE(JSON("1").optionalNumber());
    // A bool is held as a number with the Char encoding, so optionalNumber accepts it although it
    // refuses the text "1".
    EXPECT_EQ(JSON(true).optionalNumber()->encoding(), Number::Encoding::Char);
}

TEST(JSONAccessorsTest, EveryWidthReadsAndWrites) {
    JSON value;
    // The unsigned samples lie beyond the signed range of the same width: 200 is above 127, 60000
    // above 32767 and 4000000000 above 2147483647. A setter or reader that went through the signed
    // type would therefore change them. One value is reused throughout, so each call also has to
    // replace the number before it.
    value.setUInt8Value(200);
    EXPECT_EQ(value.optionalUInt8(), 200);
    EXPECT_EQ(value.rawNumber().encoding(), Number::Encoding::UnsignedChar);
    value.setInt16Value(-300);
    EXPECT_EQ(value.int16Value(), -300);
    value.setUInt16Value(60000);
    EXPECT_EQ(value.uInt16Value(), 60000);
    value.setInt32Value(-70000);
    EXPECT_EQ(value.optionalInt32(), -70000);
    value.setUInt32Value(4000000000u);
    EXPECT_EQ(value.uInt32Value(), 4000000000u);
    value.setInt64Value(-5000000000);
    EXPECT_EQ(value.int64Value(), -5000000000);
    value.setUInt64Value(18446744073709551615u);
    EXPECT_EQ(value.optionalUInt64(), 18446744073709551615u);
    value.setUIntValue(3);
    EXPECT_EQ(value.uIntValue(), 3u);
    value.setIntValue(-3);
    EXPECT_EQ(value.optionalInt(), -3);
    value.setFloatValue(0.5f);
    EXPECT_EQ(value.optionalFloat(), 0.5f);
    EXPECT_EQ(value.rawNumber().encoding(), Number::Encoding::Float);
    value.setDoubleValue(0.25);
    EXPECT_EQ(value.optionalDouble(), 0.25);
    value.setOptionalInt16(std::nullopt);
    EXPECT_EQ(value.type(), Type::Null);
    EXPECT_EQ(JSON("12").uInt8Value(), 12);
    EXPECT_FALSE(JSON("12").optionalUInt8());
}

TEST(JSONAccessorsTest, ASigned8BitOneIsABool) {
    JSON value;
    // Because a bool is held with the Char encoding, a signed 8-bit number is told from it by its
    // value alone: 0 and 1 become Bool, 2 stays a Number. A plain int of 1 remains a Number.
    value.setInt8Value(1);
    EXPECT_EQ(value.type(), Type::Bool);
    value.setInt8Value(2);
    EXPECT_EQ(value.type(), Type::Number);
    value.setOptionalInt8(0);
    EXPECT_EQ(value.type(), Type::Bool);
}

TEST(JSONAccessorsTest, AssigningNoneOrNullMakesNull) {
    // The setters take different argument types, so the table holds one lambda for each.
    // setOptionalNull gives Null even when handed a text.
    std::vector<std::function<void(JSON&)>> assignments = {
        [](JSON& v) { v.setOptionalString(std::nullopt); },
        [](JSON& v) { v.setOptionalBool(std::nullopt); },
        [](JSON& v) { v.setOptionalNumber(std::nullopt); },
        [](JSON& v) { v.setOptionalDouble(std::nullopt); },
        [](JSON& v) { v.setOptionalUInt64(std::nullopt); },
        [](JSON& v) { v.setOptionalURL(std::nullopt); },
        [](JSON& v) { v.setArrayObject(std::nullopt); },
        [](JSON& v) { v.setDictionaryObject(std::nullopt); },
        [](JSON& v) { v.setOptionalNull(Object("anything")); },
    };
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        SCOPED_TRACE(i);
        // A fresh unknown value in each round brings an error with it, so the checks below show
        // that the setter drops the error along with the content.
        JSON value = unknown();
        assignments[i](value);
        EXPECT_EQ(value.type(), Type::Null);
        EXPECT_FALSE(value.error());
        EXPECT_TRUE(value.optionalNull());
    }
}

TEST(JSONAccessorsTest, AssigningATextToAnUnknownClearsItsError) {
    JSON value = unknown();
    value.setOptionalString("t");
    EXPECT_EQ(value.type(), Type::String);
    EXPECT_FALSE(value.error());
}

TEST(JSONAccessorsTest, AssigningANumberDecidesItsKind) {
    JSON value;
    // Both numbers here are worth 1, so the encoding has to decide between Bool and Number.
    value.setOptionalNumber(Number::withBool(true));
    EXPECT_EQ(value.type(), Type::Bool);
    value.setNumberValue(Number::withInt(1));
    EXPECT_EQ(value.type(), Type::Number);
    value.setBoolValue(false);
    EXPECT_EQ(value.optionalBool(), false);
}

TEST(JSONAccessorsTest, Containers) {
    JSON map = JSON::dictionary({{"a", 1}});
    // On the wrong kind the optional reader and arrayObject give none, while arrayValue gives an
    // empty list that can be looped over without a check.
    EXPECT_FALSE(map.optionalArray());
    EXPECT_TRUE(map.arrayValue().empty());
    EXPECT_FALSE(map.arrayObject());
    ASSERT_TRUE(map.optionalDictionary());
    EXPECT_EQ(map.dictionaryValue().at("a").type(), Type::Number);

    JSON list = {"t", 2};
    std::optional<std::vector<JSON>> elements = list.optionalArray();
    ASSERT_TRUE(elements);
    ASSERT_EQ(elements->size(), 2u);
    EXPECT_EQ((*elements)[0].type(), Type::String);
    EXPECT_EQ((*elements)[1].type(), Type::Number);
    EXPECT_FALSE(list.optionalDictionary());
    EXPECT_TRUE(list.dictionaryValue().empty());

    JSON value;
    value.setArrayObject(foundation::Array{Object("x")});
    EXPECT_EQ(value.type(), Type::Array);
    // A key whose value is a default-made Object still counts as an entry, hence the size of 1
    // below.
    value.setDictionaryObject(foundation::Dictionary{{"k", Object()}});
    EXPECT_EQ(value.type(), Type::Dictionary);
    EXPECT_EQ(value.dictionaryObject()->size(), 1u);
}

TEST(JSONAccessorsTest, URLs) {
    EXPECT_EQ(JSON("http://host/a b").optionalURL()->absoluteString(), "http://host/a%20b");
    EXPECT_EQ(JSON("http://host/?q=100%").optionalURL()->absoluteString(), "http://host/?q=100%25");
    EXPECT_FALSE(JSON(5).optionalURL());
    // Texts without a scheme are relative references, encoded the same way.
    EXPECT_EQ(JSON("no scheme").optionalURL()->absoluteString(), "no%20scheme");
    EXPECT_EQ(JSON("/logos/100%.png").optionalURL()->absoluteString(), "/logos/100%25.png");
    EXPECT_EQ(JSON("#frag").optionalURL()->absoluteString(), "%23frag");

    JSON value;
    value.setOptionalURL(foundation::URL::withString("https://host/x"));
    EXPECT_EQ(value.optionalString(), "https://host/x");
}

struct TextCase {
    const char* name;
    JSON value;
    // Handed to the writer: in these rows 0 gives compact output, 1 gives line breaks and an
    // indent of two spaces.
    unsigned options;
    std::optional<std::string> text;
};

TEST(JSONAccessorsTest, SerializedString) {
    // Building a list out of JSON values turns the unknown element into null, so this list can be
    // written. The raw array below keeps the date and cannot.
    JSON withDate = {JSON("a"), JSON::initWithObject(Object(foundation::Date{1}))};
    // A date inside a list only survives as an object, not as a JSON value.
    JSON listWithDate = JSON::initWithObject(Object(foundation::Array{Object(foundation::Date{1})}));
    const TextCase cases[] = {
        {"text is bare", JSON("a \"b\""), 1, "a \"b\""},
        {"null", JSON(), 1, "null"},
        {"unknown", unknown(), 1, std::nullopt},
        {"number", JSON(5), 1, "5"},
        {"bool", JSON(false), 1, "false"},
        {"empty list", JSON::array({}), 1, "[]"},
        {"compact list", {1, "a"}, 0, "[1,\"a\"]"},
        {"pretty list", {1, "a"}, 1, "[\n  1,\n  \"a\"\n]"},
        {"unknown element turned null", withDate, 0, "[\"a\",null]"},
        {"unwritable content", listWithDate, 0, std::nullopt},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.serializedString(json::StringEncoding::UTF8, c.options), c.text);
    }
    // ASCII has no é, so the answer is none and not a text with the letter replaced or dropped.
    EXPECT_EQ(JSON{"é"}.serializedString(json::StringEncoding::ASCII, 0), std::nullopt);
    EXPECT_EQ(JSON{"e"}.serializedString(json::StringEncoding::ASCII, 0), "[\"e\"]");
}

TEST(JSONAccessorsTest, Descriptions) {
    JSON listWithDate = JSON::initWithObject(Object(foundation::Array{Object(foundation::Date{1})}));
    EXPECT_EQ(unknown().description(), "unknown");
    // The value is a list, but one that cannot be written, so its description is the same as that
    // of an unknown value.
    EXPECT_EQ(listWithDate.description(), "unknown");
    EXPECT_EQ(JSON::dictionary({{"a", 1}}).debugDescription(), "{\n  \"a\" : 1\n}");
    std::ostringstream stream;
    stream << JSON("t") << ' ' << JSON{1};
    EXPECT_EQ(stream.str(), "t [\n  1\n]");
}

TEST(JSONAccessorsTest, SerializedData) {
    foundation::ErrorPtr error;
    // Bytes need a list or a map at the top. A bare text is refused with an error, whereas
    // serializedString returns it as it stands.
    EXPECT_FALSE(JSON("t").serializedData(0, &error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(JSON("t").serializedData(4));
    EXPECT_FALSE(unknown().serializedData());

    std::optional<foundation::Data> empty = JSON::dictionary({}).serializedData();
    ASSERT_TRUE(empty);
    EXPECT_EQ(std::string(empty->begin(), empty->end()), "{}");

    JSON listWithDate = JSON::initWithObject(Object(foundation::Array{Object(foundation::Date{1})}));
    // Cleared so that the check below cannot pass on the error left by the first call.
    error.reset();
    EXPECT_FALSE(listWithDate.serializedData(0, &error));
    EXPECT_TRUE(error);

    // The nested list mixes number, bool, null and text, because the way through bytes must keep
    // the kinds: a true that came back as 1 would compare as different.
    JSON value = JSON::dictionary({{"b", {1, true, nullptr, "x"}}, {"a", 1.5}});
    std::optional<foundation::Data> bytes = value.serializedData();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(JSON::initWithData(*bytes), value);
}

} // namespace
