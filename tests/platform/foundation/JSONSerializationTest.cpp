/*
 * Checks reading and writing of JSON text through JSONSerialization, by comparing decoded objects,
 * written text and exact error messages. The tests go through read, readError and write, which
 * fold the result and the error of a call into one value that an expectation can compare. Reading
 * tests cover number encodings, nesting, duplicate keys, ownership and byte positions in errors,
 * and two of them hold the result against JSONTextReader as a second opinion. Writing tests cover
 * layout, escaping, refused objects and spare capacity. The round trip at the end joins both
 * halves: what is written has to read back equal.
 */
#include "platform/foundation/JSONSerialization.h"

#include "platform/foundation/JSONTextReader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace foundation;

namespace {

// With the default options of 0 the top level has to be a list or map, so tests of single values
// wrap them in a list or pass FragmentsAllowed. A caller that only needs success or failure leaves
// error null.
std::optional<Object> read(const std::string& text, unsigned options = 0, ErrorPtr* error = nullptr) {
    return JSONSerialization::JSONObjectWithData(text, options, error);
}

// Returns the message of a read that must fail. The domain and code are checked here, so the tests
// that use it compare only the text.
std::string readError(const std::string& text, unsigned options = 0) {
    ErrorPtr error;
    std::optional<Object> object = read(text, options, &error);
    EXPECT_FALSE(object) << text;
    // EXPECT_FALSE above does not end the function, so a read that set no error gets here and must
    // not be dereferenced.
    if (!error)
        return "(no error)";
    EXPECT_EQ(error->domain(), kCocoaErrorDomain);
    EXPECT_EQ(error->code(), 3840);
    return error->localizedDescription();
}

// Returns the written text, or "(error) " followed by the message. JSON text cannot start with a
// parenthesis, so one string comparison tells the two outcomes apart.
std::string write(const Object& object, unsigned options = 0) {
    ErrorPtr error;
    std::optional<Data> data = JSONSerialization::dataWithJSONObject(object, options, &error);
    if (!data)
        return "(error) " + (error ? error->localizedDescription() : std::string());
    return std::string(data->begin(), data->end());
}

// Builds balanced lists inside each other: nested(2) is "[[]]", and the innermost list is empty.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

} // namespace

TEST(JSONSerializationReading, ReadsEveryKind) {
    std::optional<Object> object = read(
        R"({"text":"a\"b\\c\/\n\u00e9\ud83d\ude00","int":-5,"double":2.5,"exp":1e2,"yes":true,"no":false,)"
        R"("none":null,"list":[1,[],{}]})");
    ASSERT_TRUE(object);
    const Dictionary& map = *object->dictionary();
    EXPECT_EQ(*map.find("text")->string(), "a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(map.find("int")->number()->encoding(), Number::Encoding::LongLong);
    EXPECT_EQ(map.find("int")->number()->longLongValue(), -5);
    EXPECT_EQ(map.find("double")->number()->encoding(), Number::Encoding::Double);
    EXPECT_EQ(map.find("double")->number()->doubleValue(), 2.5);
    EXPECT_EQ(map.find("exp")->number()->encoding(), Number::Encoding::Double);
    EXPECT_EQ(map.find("exp")->number()->doubleValue(), 100.0);
    EXPECT_EQ(map.find("yes")->number()->encoding(), Number::Encoding::Char);
    EXPECT_TRUE(map.find("yes")->number()->boolValue());
    EXPECT_FALSE(map.find("no")->number()->boolValue());
    EXPECT_TRUE(map.find("none")->isNull());
    EXPECT_EQ(*map.find("list"), Object(Array{Number::withInt(1), Array{}, Dictionary{}}));
    // Iteration has to follow the order of the document, which a lookup by key would not show.
    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"text", "int", "double", "exp", "yes", "no", "none", "list"}));
}

// An integer takes the first encoding that holds it: signed 64 bits, then unsigned, then Double.
// So 9223372036854775808, one past the signed maximum, is UnsignedLongLong, while
// 18446744073709551616 is one past the unsigned maximum and becomes a Double.
// "-9223372036854775809" has no exact double and rounds to -9223372036854775808. "-0" is an
// integer and loses its sign, but "-1e-400" underflows as a double and keeps it.
TEST(JSONSerializationReading, IntegerBoundaries) {
    struct Case {
        const char* text;
        Number::Encoding encoding;
        // The expected stringValue(), or "(error)" for a text that must be refused; the encoding
        // is not looked at in that case.
        std::string value;
    };
    const Case cases[] = {
        {"9223372036854775807", Number::Encoding::LongLong, "9223372036854775807"},
        {"-9223372036854775808", Number::Encoding::LongLong, "-9223372036854775808"},
        {"9223372036854775808", Number::Encoding::UnsignedLongLong, "9223372036854775808"},
        {"18446744073709551615", Number::Encoding::UnsignedLongLong, "18446744073709551615"},
        {"18446744073709551616", Number::Encoding::Double, "18446744073709551616"},
        {"-9223372036854775809", Number::Encoding::Double, "-9223372036854775808"},
        {"-0", Number::Encoding::LongLong, "0"},
        {"1.0", Number::Encoding::Double, "1"},
        {"1E400000000000", Number::Encoding::Double, "(error)"},
        {"1e-400", Number::Encoding::Double, "0"},
        {"-1e-400", Number::Encoding::Double, "-0"},
    };
    for (const Case& c : cases) {
        // The list around the number is needed because a bare number is a fragment, which read
        // refuses by default.
        std::optional<Object> object = read(std::string("[") + c.text + "]");
        if (c.value == "(error)") {
            EXPECT_FALSE(object) << c.text;
            continue;
        }
        ASSERT_TRUE(object) << c.text;
        const Number& number = *(*object->array())[0].number();
        EXPECT_EQ(number.encoding(), c.encoding) << c.text;
        EXPECT_EQ(number.stringValue(), c.value) << c.text;
    }
}

TEST(JSONSerializationReading, FragmentsNeedTheOption) {
    for (const char* text : {"1", "\"a\"", "true", "null", " 2.5 "}) {
        EXPECT_TRUE(read(text, JSONReadingOptions::FragmentsAllowed)) << text;
        EXPECT_FALSE(read(text)) << text;
    }
    // The position is that of the value, not of the text's start: the leading space is byte 0 and
    // the digit is byte 1.
    EXPECT_EQ(readError(" 1"), "JSON text is not valid at byte 1: the top level is not a list or map, and "
                               "fragments are not allowed.");
    EXPECT_TRUE(read("[]"));
    EXPECT_TRUE(read("{}"));
}

// The limit counts lists and maps alike: 1024 levels are read and the next one is refused.
TEST(JSONSerializationReading, NestingLimit) {
    EXPECT_TRUE(read(nested(1024)));
    // Positions count from zero, so byte 1024 is the 1025th opening bracket, the first one over
    // the limit.
    EXPECT_EQ(readError(nested(1025)),
              "JSON text is not valid at byte 1024: lists and maps nest deeper than 1024 "
              "levels.");
    std::string deepMaps;
    for (int i = 0; i < 1025; ++i)
        deepMaps += "{\"a\":";
    // The text is complete, with 1025 maps opened and closed around the 1, so only its depth can
    // make the read fail.
    EXPECT_FALSE(read(deepMaps + "1" + std::string(1025, '}')));
    // Far deeper than any stack could recurse into.
    EXPECT_FALSE(read(std::string(1'000'000, '[')));
}

TEST(JSONSerializationReading, DuplicateKeysKeepTheLastValueAtTheFirstPlace) {
    std::optional<Object> object = read(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(object);
    const Dictionary& map = *object->dictionary();
    ASSERT_EQ(map.size(), 2u);
    // The second "a" replaces the value 1 by 3 but adds no entry, so "a" stays ahead of "b".
    EXPECT_EQ(map.begin()->first, "a");
    EXPECT_EQ(map.find("a")->number()->intValue(), 3);

    // A map large enough to be indexed.
    std::string large = "{";
    for (int i = 0; i < 20; ++i)
        large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The loop leaves a comma after "k19", so the repeated "k5" completes the text. It has 21
    // members but only 20 different keys.
    std::optional<Object> indexed = read(large + "\"k5\":\"last\"}");
    ASSERT_TRUE(indexed);
    ASSERT_EQ(indexed->dictionary()->size(), 20u);
    // The position is checked as well as the value: a replacement that removed the old entry and
    // appended a new one would move "k5" to the end.
    EXPECT_EQ(indexed->dictionary()->begin()[5].first, "k5");
    EXPECT_EQ(*indexed->dictionary()->find("k5")->string(), "last");
}

// Parts taken from a document must keep whatever storage they need alive by themselves, and a
// change to one copy must not show in another. The long key and the 40-letter text make this cover
// texts too large for short storage as well as numbers and lists.
TEST(JSONSerializationReading, PartsOfADocumentOutliveItAndChangeApart) {
    const std::string longText(40, 'z');
    std::optional<Object> document = read(R"([{"a long key of the map":")" + longText +
                                          R"(","n":[1.5,2],"a long key of the map":"last"}])");
    ASSERT_TRUE(document);
    Object map = (*document->array())[0];
    Array numbers = *map.dictionary()->find("n")->array();
    // Drops the document while map and numbers are still in use. The expectations below would read
    // released memory if either of them only borrowed from it.
    document.reset();

    ASSERT_EQ(map.dictionary()->size(), 2u);
    EXPECT_EQ(map.dictionary()->begin()->first, "a long key of the map");
    EXPECT_EQ(*map.dictionary()->find("a long key of the map")->string(), "last");
    // Copy and original start out equal, so the first change has to separate them. Afterwards
    // numbers still has its two items with 1.5 in front, while changed has three.
    Array changed = numbers;
    changed.replace(0, Object(std::string(longText)));
    changed.push_back(Object());
    EXPECT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].number()->doubleValue(), 1.5);
    EXPECT_EQ(*changed[0].string(), longText);
    EXPECT_EQ(changed.size(), 3u);
    // The list inside map is a further holder of the same contents and must not have seen the
    // changes either.
    EXPECT_EQ(*map.dictionary()->find("n")->array(), numbers);
}

// Short texts are read a word at a time past their end; what follows them in the document must not show.
TEST(JSONSerializationReading, TextsOfEveryShortLengthReadAsTheStrictReaderReadsThem) {
    // Each length gets its own letter, so bytes that leak in from a neighbour give a text that
    // differs. Length 2, for example, adds "cc":["cc","ccz"]. Going two past kInPlaceLength covers
    // both sides of the change from short to long storage.
    std::string text = "[{";
    for (std::size_t length = 0; length <= Text::kInPlaceLength + 2; ++length) {
        std::string bytes(length, static_cast<char>('a' + length));
        text += (length ? ",\"" : "\"") + bytes + "\":[\"" + bytes + "\",\"" + bytes + "z\"]";
    }
    // The empty text at the end has only its closing quote and one bracket after it, so here a
    // word-sized read has almost no document left to read from.
    text += "},\"\"]";
    std::optional<Object> fast = read(text);
    std::optional<Object> strict = JSONTextReader(text).read();
    ASSERT_TRUE(fast);
    ASSERT_TRUE(strict);
    EXPECT_EQ(*fast, *strict);
    const Dictionary& map = *(*fast->array())[0].dictionary();
    for (std::size_t length = 0; length <= Text::kInPlaceLength + 2; ++length) {
        std::string bytes(length, static_cast<char>('a' + length));
        // Looking up by freshly built bytes checks that the stored key compares equal to one made
        // outside the reader, at this length too.
        const Object* found = map.find(bytes);
        ASSERT_TRUE(found) << length;
        EXPECT_EQ((*found->array())[0], Object(Text(bytes))) << length;
    }
}

// Large enough for many pieces of memory and for lists that get one of their own.
TEST(JSONSerializationReading, ALargeDocumentReadsAsTheStrictReaderReadsIt) {
    std::string text = "{\"items\":[";
    for (int i = 0; i < 5000; ++i) {
        text += i ? "," : "";
        // Every item mixes an integer, a long text, a small list and a fraction, so the kinds of
        // value alternate throughout the document. std::to_string writes the ratio with six
        // decimals, for example 0.142857 for item 1.
        text += R"({"id":)" + std::to_string(i) + R"(,"name":"a name long enough to be kept apart )" +
                std::to_string(i) + R"(","tags":["x","y"],"ratio":)" + std::to_string(i / 7.0) + "}";
    }
    text += "]}";
    std::optional<Object> fast = read(text);
    std::optional<Object> strict = JSONTextReader(text).read();
    ASSERT_TRUE(fast);
    ASSERT_TRUE(strict);
    EXPECT_EQ(*fast, *strict);
    const Array& items = *fast->dictionary()->find("items")->array();
    ASSERT_EQ(items.size(), 5000u);
    // The last item is checked against a literal, so the test does not rest only on the two
    // readers agreeing.
    EXPECT_EQ(*items[4999].dictionary()->find("name")->string(), "a name long enough to be kept apart 4999");
}

// A default span has a null data pointer as well as size zero, unlike the empty string in the
// table of errors below. Both have to give the same message.
TEST(JSONSerializationReading, AnEmptySpanWithoutStorageIsAnErrorNotACrash) {
    ErrorPtr error;
    EXPECT_FALSE(JSONSerialization::JSONObjectWithData(std::span<const std::uint8_t>{}, 0, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "JSON text is not valid at byte 0: the text is empty.");
}

TEST(JSONSerializationReading, ErrorsSayWhereAndWhat) {
    struct Case {
        // A std::string, because the last case holds a zero byte at which a C string would end.
        // That case passes its length of 4 for the same reason.
        std::string text;
        const char* description;
    };
    // Positions are zero-based byte offsets, and where they point depends on the error. An
    // unexpected character is reported at itself, as in "[1,]", where the bracket is byte 3. A bad
    // number or an unclosed text is reported at its start, so "[1.]" gives byte 1. A bad escape is
    // reported at its backslash, and invalid UTF-8 at the first byte of the faulty sequence.
    const Case cases[] = {
        {"", "JSON text is not valid at byte 0: the text is empty."},
        {"   ", "JSON text is not valid at byte 3: unexpected end of text, expected a value."},
        {"[1] x", "JSON text is not valid at byte 4: unexpected 'x' after the end of the document."},
        {"{} {}", "JSON text is not valid at byte 3: unexpected '{' after the end of the document."},
        {"[1,]", "JSON text is not valid at byte 3: unexpected ']', expected a value."},
        {"[1 2]", "JSON text is not valid at byte 3: unexpected '2', expected ',' or ']' in a list."},
        {"{\"a\" 1}", "JSON text is not valid at byte 5: unexpected '1', expected ':' after a key."},
        {"{a:1}", "JSON text is not valid at byte 1: unexpected 'a', expected a key in double quotes."},
        {"[\"abc", "JSON text is not valid at byte 1: the text starting here is not closed with '\"'."},
        {"[\"a\xFF\"]", "JSON text is not valid at byte 3: invalid UTF-8 (byte 0xFF)."},
        {"[\"\xC3\"]", "JSON text is not valid at byte 2: invalid UTF-8 (byte 0xC3 followed by '\"')."},
        {"[\"\xED\xA0\x80\"]",
         "JSON text is not valid at byte 2: invalid UTF-8 (byte 0xED followed by byte 0xA0)."},
        {"[\"\xC0\xAF\"]", "JSON text is not valid at byte 2: invalid UTF-8 (byte 0xC0)."},
        {"[\"a\tb\"]", "JSON text is not valid at byte 3: unescaped control character byte 0x09 in a text."},
        {"[\"\\x\"]", "JSON text is not valid at byte 2: invalid escape sequence '\\x'."},
        {"[\"\\ud800\"]",
         "JSON text is not valid at byte 2: a \\u escape holds a high surrogate without a low one."},
        {"[\"\\udc00\"]",
         "JSON text is not valid at byte 2: a \\u escape holds a low surrogate without a high one."},
        {"[\"\\u12\"]", "JSON text is not valid at byte 2: a \\u escape needs four hexadecimal digits."},
        {"[01]", "JSON text is not valid at byte 1: invalid number: leading zero."},
        {"[-]", "JSON text is not valid at byte 1: invalid number: no digit after '-'."},
        {"[1.]", "JSON text is not valid at byte 1: invalid number: no digit after '.'."},
        {"[1e]", "JSON text is not valid at byte 1: invalid number: no digit in the exponent."},
        {"[1e999]", "JSON text is not valid at byte 1: invalid number: out of the range of a double."},
        {"[tru]", "JSON text is not valid at byte 1: invalid word, expected true, false or null."},
        {"[NaN]", "JSON text is not valid at byte 1: unexpected 'N', expected a value."},
        {std::string("[1]\0", 4),
         "JSON text is not valid at byte 3: unexpected byte 0x00 after the end of the document."},
    };
    // Fragments are allowed here so that the rule about the top level cannot be the reason for a
    // refusal.
    for (const Case& c : cases)
        EXPECT_EQ(readError(c.text, JSONReadingOptions::FragmentsAllowed), c.description) << c.text;
}

TEST(JSONSerializationReading, AcceptsNulAndAllWhiteSpace) {
    std::optional<Object> object = read(" \t\r\n[\"\\u0000\"] \n");
    ASSERT_TRUE(object);
    // The expected string has length one. Comparing with "" would miss a reader that cut the text
    // at the zero byte.
    EXPECT_EQ(*(*object->array())[0].string(), std::string(1, '\0'));
}

// Without SortedKeys the members keep the order in which they were given. The pretty layout
// indents by two spaces and puts a space on both sides of the colon, but empty lists and maps stay
// closed up on one line, also at the top level.
TEST(JSONSerializationWriting, CompactAndPrettyLayouts) {
    Object object = Dictionary{{"name", "Radio"},
                               {"tags", Array{Number::withInt(1), Object()}},
                               {"empty", Array{}},
                               {"none", Dictionary{}}};
    EXPECT_EQ(write(object), R"({"name":"Radio","tags":[1,null],"empty":[],"none":{}})");
    EXPECT_EQ(write(object, JSONWritingOptions::PrettyPrinted), "{\n"
                                                                "  \"name\" : \"Radio\",\n"
                                                                "  \"tags\" : [\n"
                                                                "    1,\n"
                                                                "    null\n"
                                                                "  ],\n"
                                                                "  \"empty\" : [],\n"
                                                                "  \"none\" : {}\n"
                                                                "}");
    EXPECT_EQ(write(Array{}, JSONWritingOptions::PrettyPrinted), "[]");
    EXPECT_EQ(write(Dictionary{}, JSONWritingOptions::PrettyPrinted), "{}");
}

// The expected order is that of the bytes: "B" (0x42), "a" (0x61), "b" (0x62), then the letter
// that starts with 0xC3. The inner map is given as z, y to show that sorting reaches nested maps.
TEST(JSONSerializationWriting, SortedKeys) {
    Object object = Dictionary{{"b", Number::withInt(1)},
                               {"a", Dictionary{{"z", Object()}, {"y", Object()}}},
                               {"\xC3\xA9", Object()},
                               {"B", Object()}};
    EXPECT_EQ(write(object, JSONWritingOptions::SortedKeys),
              "{\"B\":null,\"a\":{\"y\":null,\"z\":null},\"b\":1,"
              "\"\xC3\xA9\":null}");
}

TEST(JSONSerializationWriting, EscapesTexts) {
    std::string text = "q\" b\\ s/ \b\f\n\r\t \x01\x1f\x7f \xC3\xA9";
    // Appended separately, because a zero byte inside the literal would end the string built from
    // it.
    text += '\0';
    EXPECT_EQ(write(Array{text}), "[\"q\\\" b\\\\ s/ \\b\\f\\n\\r\\t \\u0001\\u001f\x7f \xC3\xA9\\u0000\"]");
}

// Texts are copied a word at a time, their last bytes too: every length around a word's, with a byte to
// escape, a letter beyond ASCII or a byte that is not UTF-8 at each place, as a value and as a key.
TEST(JSONSerializationWriting, EscapesAtEveryPlaceOfTextsOfEveryLength) {
    struct Special {
        const char* bytes;
        const char* written; // nullptr: the text is refused
    };
    const Special specials[] = {{"\"", "\\\""},      {"\\", "\\\\"},   {"\n", "\\n"},
                                {"\x01", "\\u0001"}, {"\x7f", "\x7f"}, {"\xC3\xA9", "\xC3\xA9"},
                                {"\xFF", nullptr}};
    // Length 0 has no place for a special, so it only reaches the plain check at the end of the
    // loop.
    for (std::size_t length = 0; length <= 25; ++length) {
        for (std::size_t place = 0; place < length; ++place) {
            for (const Special& special : specials) {
                // The special stands in for one letter: length 3 and place 1 give an 'a', the
                // special and a 'b'. The two-byte letter therefore makes the text one byte longer
                // than length.
                std::string text =
                    std::string(place, 'a') + special.bytes + std::string(length - place - 1, 'b');
                std::string expected = special.written ? "\"" + std::string(place, 'a') + special.written +
                                                             std::string(length - place - 1, 'b') + "\""
                                                       : "";
                // Writing the text twice also covers one that starts right after another, where
                // bytes left over from the first copy would show.
                std::string asValue = write(Array{text, text});
                // The text consists of 'a', 'b' and the special, so it never equals "k" and the
                // map always has two members.
                std::string asKey = write(Dictionary{{text, Object()}, {"k", Object()}});
                if (!special.written) {
                    EXPECT_EQ(asValue, "(error) JSON text cannot be written: a text is not valid UTF-8.")
                        << text;
                    // A bad key has to be refused with the same message as a bad value.
                    EXPECT_EQ(asKey, asValue) << text;
                    continue;
                }
                EXPECT_EQ(asValue, "[" + expected + "," + expected + "]") << text;
                EXPECT_EQ(asKey, "{" + expected + ":null,\"k\":null}") << text;
            }
        }
        std::string plain(length, 'c');
        EXPECT_EQ(write(Array{plain}), "[\"" + plain + "\"]");
    }
}

// The output is reserved ahead from a long list's first items; when the rest are far shorter, the written
// data does not keep that room.
TEST(JSONSerializationWriting, KeepsNoFarLargerRoomThanItWrote) {
    // The 128 long texts come first, so a guess scaled from them would be about 32 times (4096 /
    // 128) what those items need, although the other 3968 items are empty.
    std::vector<Object> items(4096, Object(""));
    for (std::size_t i = 0; i < 128; ++i)
        items[i] = Object(std::string(100000, 'x'));
    std::optional<Data> data = JSONSerialization::dataWithJSONObject(Array(std::move(items)));
    ASSERT_TRUE(data);
    // A long item takes 100000 letters, two quotes and a comma, and an empty one takes three
    // bytes. The last item has no comma but the list adds two brackets, which leaves the 1.
    EXPECT_EQ(data->size(), 128 * 100003 + 3968 * 3 + 1);
    EXPECT_LE(data->capacity(), 2 * data->size());
}

// A whole double is written without a fraction, so 1.0 becomes "1". The float 0.1f has to come out
// as "0.1", not with the extra digits it shows when widened to a double.
TEST(JSONSerializationWriting, Numbers) {
    struct Case {
        Number number;
        const char* text;
    };
    const Case cases[] = {
        {Number::withBool(true), "true"},
        {Number::withBool(false), "false"},
        {Number::withChar(1), "true"}, // same encoding as a boolean by design
        {Number::withChar(7), "7"},
        {Number::withLongLong(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Number::withUnsignedLongLong(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Number::withDouble(1.0), "1"},
        {Number::withDouble(0.1), "0.1"},
        {Number::withDouble(-2.5e-300), "-2.5e-300"},
        {Number::withFloat(0.1f), "0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(write(Array{c.number}), std::string("[") + c.text + "]") << c.text;
}

// Both entry points have to agree: what write refuses, isValidJSONObject has to reject.
TEST(JSONSerializationWriting, RefusesWhatJSONCannotHold) {
    struct Case {
        const char* name;
        Object object;
        unsigned options;
        const char* description;
    };
    const Case cases[] = {
        {"nan", Array{Number::withDouble(std::nan(""))}, 0,
         "JSON text cannot be written: NaN and infinite numbers have no JSON form."},
        {"infinity", Dictionary{{"x", Number::withFloat(std::numeric_limits<float>::infinity())}}, 0,
         "JSON text cannot be written: NaN and infinite numbers have no JSON form."},
        {"data", Array{Data{1, 2}}, 0, "JSON text cannot be written: a data object has no JSON form."},
        {"date", Array{Date{}}, 0, "JSON text cannot be written: a date has no JSON form."},
        {"fragment", Object("a"), 0,
         "JSON text cannot be written: the top level is not a list or map, and fragments are not allowed."},
        {"bad utf-8", Array{"\xFF"}, 0, "JSON text cannot be written: a text is not valid UTF-8."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(c.object, c.options), std::string("(error) ") + c.description) << c.name;
        EXPECT_FALSE(JSONSerialization::isValidJSONObject(c.object)) << c.name;
    }
    // The same object that was refused as "fragment" above is written once the option allows it.
    EXPECT_EQ(write(Object("a"), JSONWritingOptions::FragmentsAllowed), "\"a\"");
    EXPECT_TRUE(JSONSerialization::isValidJSONObject(Array{Object(), "x", Number::withDouble(1.5)}));
}

TEST(JSONSerializationWriting, RefusesNestingDeeperThanItReads) {
    Object object = Array{};
    // Starts from one list and wraps it 1023 times, which gives exactly 1024 levels. One more wrap
    // has to be refused, because the reader would not accept the text.
    for (int i = 1; i < 1024; ++i)
        object = Array{object};
    EXPECT_TRUE(JSONSerialization::isValidJSONObject(object));
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(Array{object}));
}

TEST(JSONSerializationRoundTrip, WritesWhatReadsBackEqual) {
    // The documents hold the extremes of both 64-bit integer kinds and 5e-324, the smallest
    // positive double. Their keys are already in sorted order, so SortedKeys does not move any
    // member.
    const char* documents[] = {
        R"({"a":[1,-2,3.25,1e300,18446744073709551615,-9223372036854775808],"b":{"c":null,"d":true}})",
        R"(["\u0000\u001f\"\\\/","\u00e9\ud83d\ude00",0.1,1.0,5e-324])",
        "[[[[]]],{},\"\"]",
    };
    for (const char* document : documents) {
        std::optional<Object> first = read(document);
        ASSERT_TRUE(first) << document;
        // The cast gives both entries the type unsigned, which a braced list in a range-based for
        // needs.
        for (unsigned options :
             {0u, unsigned(JSONWritingOptions::PrettyPrinted | JSONWritingOptions::SortedKeys)}) {
            std::string text = write(*first, options);
            std::optional<Object> second = read(text);
            ASSERT_TRUE(second) << text;
            // Equality must look at the value of a number and not its encoding: 1.0 is first read
            // as a Double, written as "1" and read back as an integer.
            EXPECT_EQ(*first, *second) << text;
        }
    }
}
