#include "json/JSON.h"

#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

namespace {

using foundation::Number;
using foundation::Object;
using json::JSON;
using json::Type;

// Deriving from OtherObject gives an object that is neither text, number, list, map nor null, so
// it has to end up as Type::Unknown.
struct Gadget : foundation::OtherObject {
    std::string className() const override { return "Gadget"; }
};

Object gadget() {
    return Object(std::shared_ptr<const foundation::OtherObject>(std::make_shared<Gadget>()));
}

// ASSERT_TRUE leaves only this helper when the error is absent. That protects the dereferences
// below it, but the calling test carries on.
void expectUnsupported(const JSON& value) {
    EXPECT_EQ(value.type(), Type::Unknown);
    ASSERT_TRUE(value.error());
    EXPECT_EQ(value.error()->domain(), "TolveyJSONErrorDomain");
    EXPECT_EQ(value.error()->code(), 999);
    EXPECT_EQ(value.error()->localizedDescription(), "It is a unsupported type");
    EXPECT_EQ(value.error()->userInfo().size(), 1u);
    EXPECT_TRUE(value.object().isNull());
}

TEST(JSONTypeTest, RawValuesRoundTripAndOthersGiveNone) {
    // The raw values run from 0 to 6 without a gap, which the unchecked dereference of the
    // optional relies on. The neighbours 7 and -1 must give nothing.
    for (std::int64_t raw = 0; raw <= 6; ++raw)
        EXPECT_EQ(json::rawValue(*json::typeWithRawValue(raw)), raw);
    EXPECT_EQ(json::typeWithRawValue(4), Type::Dictionary);
    EXPECT_EQ(json::typeWithRawValue(7), std::nullopt);
    EXPECT_EQ(json::typeWithRawValue(-1), std::nullopt);
    EXPECT_EQ(std::hash<Type>()(Type::Unknown), 6u);
}

TEST(JSONTest, ErrorConstants) {
    EXPECT_STREQ(json::errorDomain, "TolveyJSONErrorDomain");
    EXPECT_EQ(json::errorUnsupportedType, 999);
    EXPECT_EQ(json::errorIndexOutOfBounds, 900);
    EXPECT_EQ(json::errorWrongType, 901);
    EXPECT_EQ(json::errorKeyNotFound, 500);
}

struct KindCase {
    const char* name;
    Number number;
    Type type;
};

// The boolean and the signed 8-bit type share one encoding, so only the value tells 0/1 apart from 2.
TEST(JSONTest, KindOfANumberFollowsItsEncoding) {
    // Unsigned char 1 and int 1 hold the same value as true but have other encodings, so they stay
    // numbers. Char 2 has the boolean's encoding but a value outside 0 and 1, so it is a number
    // too.
    const KindCase cases[] = {
        {"bool true", Number::withBool(true), Type::Bool},
        {"bool false", Number::withBool(false), Type::Bool},
        {"char 1", Number::withChar(1), Type::Bool},
        {"char 0", Number::withChar(0), Type::Bool},
        {"char 2", Number::withChar(2), Type::Number},
        {"unsigned char 1", Number::withUnsignedChar(1), Type::Number},
        {"int 1", Number::withInt(1), Type::Number},
        {"integer 0", Number::withInteger(0), Type::Number},
        {"double 1.0", Number::withDouble(1.0), Type::Number},
        {"double 0.0", Number::withDouble(0.0), Type::Number},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        JSON value = JSON::initWithObject(Object(c.number));
        EXPECT_EQ(value.type(), c.type);
        // The free function isBool() must agree with the kind picked by the initializer, or the
        // two would classify the same number differently.
        EXPECT_EQ(json::isBool(c.number), c.type == Type::Bool);
        EXPECT_FALSE(value.error());
    }
}

TEST(JSONTest, LiteralsGiveTheirKinds) {
    EXPECT_EQ(JSON("text").type(), Type::String);
    EXPECT_EQ(JSON(std::string("text")).rawString(), "text");
    EXPECT_EQ(JSON(42).type(), Type::Number);
    // A plain int literal is stored with the encoding of withInteger(), which matters to code that
    // compares encodings.
    EXPECT_EQ(JSON(42).rawNumber().encoding(), Number::withInteger(0).encoding());
    EXPECT_EQ(JSON(true).type(), Type::Bool);
    EXPECT_EQ(JSON(1.5).type(), Type::Number);
    EXPECT_EQ(JSON(1.0).type(), Type::Number);
    EXPECT_EQ(JSON(nullptr).type(), Type::Null);
    EXPECT_EQ(JSON().type(), Type::Null);
    EXPECT_FALSE(JSON::nullValue().error());
    EXPECT_TRUE(JSON::nullValue().object().isNull());
}

TEST(JSONTest, CharacterLiteralsAreTexts) {
    struct Case {
        const char* name;
        JSON value;
        const char* text;
    };
    const Case cases[] = {
        {"char32_t", JSON(U'\u00e9'), "\u00e9"},
        {"char32_t beyond the basic plane", JSON(U'\U0001F3B5'), "\U0001F3B5"},
        {"char16_t", JSON(u'\u20ac'), "\u20ac"},
        {"wchar_t", JSON(L'x'), "x"},
        {"char8_t", JSON(u8'a'), "a"},
        {"lone surrogate", JSON(static_cast<char16_t>(0xD800)), "\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.type(), Type::String);
        EXPECT_EQ(c.value.rawString(), c.text);
    }
}

TEST(JSONTest, UnsignedLiteralsKeepTheirValue) {
    JSON wide(std::uint64_t{UINT64_MAX});
    EXPECT_EQ(wide.type(), Type::Number);
    EXPECT_EQ(wide.uInt64Value(), UINT64_MAX);
    EXPECT_EQ(JSON(std::size_t{7}).intValue(), 7);
    EXPECT_EQ(JSON(4000000000u).uInt64Value(), 4000000000u);
}

// Without a deleted constructor a pointer would convert to bool and make a Bool value.
static_assert(!std::is_constructible_v<JSON, int*>);
static_assert(!std::is_constructible_v<JSON, const JSON*>);
static_assert(std::is_constructible_v<JSON, char*>);

TEST(JSONTest, VeryDeepValuesAreDestroyedWithoutRecursion) {
    JSON value = JSON::dictionary({});
    for (int i = 0; i < 200000; ++i)
        value = i % 2 ? JSON::array({value}) : JSON::dictionary({{"k", value}});
    JSON copy = value;
    value = JSON();
    copy = JSON();
    EXPECT_EQ(copy.type(), Type::Null);
}

TEST(JSONTest, CopiesShareTheirTextUntilChanged) {
    const std::string longText(200, 'y');
    JSON original(longText);
    JSON copy = original;
    EXPECT_EQ(copy.rawString().data(), original.rawString().data());
    copy.setStringValue("changed");
    EXPECT_EQ(original.rawString(), longText);
    EXPECT_EQ(copy.rawString(), "changed");
}

TEST(JSONTest, ListLiteralAndDictionaryLiteral) {
    JSON list = {1, "a", true};
    ASSERT_EQ(list.type(), Type::Array);
    ASSERT_EQ(list.rawArray().size(), 3u);
    EXPECT_EQ(*list.rawArray()[1].string(), "a");
    // The empty list needs the named function, because an empty brace pair would call the default
    // constructor and give Type::Null.
    EXPECT_EQ(JSON::array({}).type(), Type::Array);

    // The key "k" is given twice. The later value 2 replaces 1, so three pairs leave two entries.
    JSON map = JSON::dictionary({{"k", 1}, {"other", "x"}, {"k", 2}});
    ASSERT_EQ(map.type(), Type::Dictionary);
    EXPECT_EQ(map.rawDictionary().size(), 2u);
    EXPECT_EQ(map.rawDictionary().find("k")->number()->intValue(), 2);
}

TEST(JSONTest, InitWithArrayDropsTheErrorsOfItsElements) {
    // Looking up a key in an empty map fails, and the failed result is then used as a list
    // element. It and the unsupported object each become null in their own slot, so the list keeps
    // three elements and the indices do not shift.
    JSON failed = JSON::dictionary({}).subscriptPath("missing");
    JSON unknown = JSON::initWithObject(gadget());
    JSON list = JSON::initWithArray({JSON("a"), failed, unknown});
    ASSERT_EQ(list.type(), Type::Array);
    EXPECT_FALSE(list.error());
    ASSERT_EQ(list.rawArray().size(), 3u);
    EXPECT_EQ(*list.rawArray()[0].string(), "a");
    EXPECT_TRUE(list.rawArray()[1].isNull());
    EXPECT_TRUE(list.rawArray()[2].isNull());
}

TEST(JSONTest, InitWithDictionaryIsAlwaysADictionary) {
    JSON empty = JSON::initWithDictionary({});
    EXPECT_EQ(empty.type(), Type::Dictionary);
    // The unsupported value does not remove its key: "b" stays in the map and holds null.
    JSON map = JSON::initWithDictionary({{"a", JSON(1)}, {"b", JSON::initWithObject(gadget())}});
    EXPECT_EQ(map.rawDictionary().find("a")->number()->intValue(), 1);
    EXPECT_TRUE(map.rawDictionary().find("b")->isNull());
}

TEST(JSONTest, ObjectsOfOtherKindsAreUnsupported) {
    expectUnsupported(JSON::initWithObject(gadget()));
    // Date and Data are foundation kinds of their own, yet they are reported exactly like a
    // foreign class.
    expectUnsupported(JSON::initWithObject(Object(foundation::Date{12})));
    expectUnsupported(JSON::initWithObject(Object(foundation::Data{1, 2})));
    // For the same object initWithRawValue() gives an empty optional, where initWithObject() gives
    // a value of type Unknown with an error.
    EXPECT_FALSE(JSON::initWithRawValue(gadget()));
    std::optional<JSON> text = JSON::initWithRawValue(Object("x"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type(), Type::String);
    EXPECT_EQ(*text->rawValue().string(), "x");
}

TEST(JSONTest, SettingTheObjectKeepsStalePayloadsAndClearsTheError) {
    JSON value("old");
    // setObject() switches the kind and fills the number payload but leaves the text payload
    // alone. So rawString() still gives "old", while object() follows the current kind and gives
    // 3. Check type() before trusting a raw accessor.
    value.setObject(Object(Number::withInt(3)));
    EXPECT_EQ(value.type(), Type::Number);
    EXPECT_EQ(value.rawString(), "old");
    EXPECT_EQ(value.object().number()->intValue(), 3);

    JSON unknown = JSON::initWithObject(gadget());
    unknown.setObject(Object("now text"));
    EXPECT_EQ(unknown.type(), Type::String);
    EXPECT_FALSE(unknown.error());
}

TEST(JSONTest, CopiesShareTheirContainersUntilChanged) {
    JSON original = {1, 2};
    JSON copy = original;
    // Writing through the copy must first detach it from the shared storage. Otherwise the 9 would
    // show up in the original as well.
    copy.setSubscriptPath({0}, JSON(9));
    EXPECT_EQ(original.rawArray()[0].number()->intValue(), 1);
    EXPECT_EQ(copy.rawArray()[0].number()->intValue(), 9);
}

struct DataCase {
    const char* text;
    unsigned options;
    // A failed parse gives Type::Null, the same as the valid text "null", so only the parserError
    // column tells the two apart.
    Type type;
    bool parserError;
};

TEST(JSONTest, InitWithData) {
    // The text "42" appears with options 4 and 0 to show that a bare value at the top level needs
    // the option, while a list or map parses without it.
    const DataCase cases[] = {
        {"42", 4, Type::Number, false},
        {"42", 0, Type::Null, true},
        {"\"x\"", 4, Type::String, false},
        {"true", 4, Type::Bool, false},
        {"null", 4, Type::Null, false},
        {"[1, 2]", 0, Type::Array, false},
        {"{\"a\": 1}", 0, Type::Dictionary, false},
        {"{not json", 4, Type::Null, true},
        {"", 4, Type::Null, true},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.text);
        foundation::ErrorPtr parserError;
        JSON value = JSON::initWithData(std::string_view(c.text), c.options, &parserError);
        EXPECT_EQ(value.type(), c.type);
        // A parse failure is reported through the out pointer alone. The value itself carries no
        // error, even for "{not json".
        EXPECT_FALSE(value.error());
        EXPECT_EQ(bool(parserError), c.parserError);
        // The error pointer may be left out, and the resulting kind must not depend on it.
        EXPECT_EQ(JSON::initWithData(std::string_view(c.text), c.options).type(), c.type);
    }
}

TEST(JSONTest, InitWithDataDefaultsAllowFragments) {
    const std::string text = "42";
    foundation::Data bytes(text.begin(), text.end());
    JSON value = JSON::initWithData(bytes);
    EXPECT_EQ(value.type(), Type::Number);
    EXPECT_EQ(value.intValue(), 42);
}

} // namespace
