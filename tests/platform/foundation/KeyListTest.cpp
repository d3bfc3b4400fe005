/*
 * Parses small JSON texts and checks that dictionaries read from one document share their stored
 * keys when they have the same keys in the same order, while each keeps its own values. The
 * helpers parse a text, reach into the top-level array by reference and compare keys by address,
 * so the tests tell sharing from mere equality. Tests that change a map work on a copy and then
 * look at the document again. The rest cover key comparison at text lengths around the in-place
 * limit, equality, large maps, repeated keys and maps kept after the document is gone.
 */
#include "platform/foundation/JSONSerialization.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace foundation;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A text that does
// not parse fails the test and yields a default Object.
Object read(const std::string& text) {
    std::optional<Object> object = JSONSerialization::JSONObjectWithData(text, 0);
    EXPECT_TRUE(object) << text;
    return object ? *object : Object();
}

// The reference points into the document, so the document must outlive it. The document must be an
// array with a dictionary at that index.
const Dictionary& mapAt(const Object& document, std::size_t index) {
    return *(*document.array())[index].dictionary();
}

std::vector<std::string> keysOf(const Dictionary& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

// Compares the address of the first key, not its text, so equal keys stored twice give false. An
// empty map has no first key to compare and also gives false.
bool sharesKeys(const Dictionary& left, const Dictionary& right) {
    return !left.empty() && &left.begin()->first == &right.begin()->first;
}

// A map of `count` keys k0, k1, ... whose values are `base` plus the key's number.
std::string wideMap(int count, int base) {
    std::string text = "{";
    // With count 2 and base 100 this makes {"k0":100,"k1":101}; the comma is written before each
    // key but the first.
    for (int i = 0; i < count; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(base + i);
    return text + "}";
}

TEST(KeyListSharing, MapsWithTheSameKeysShareThemAndStillFindTheirOwnValues) {
    using Entries = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* document;
        Entries first;
        Entries second;
        bool shared;
    };
    const std::string longKey = "a key longer than in place";
    const std::vector<Case> cases = {
        {R"([{"a":1,"b":2},{"a":3,"b":4}])", {{"a", 1}, {"b", 2}}, {{"a", 3}, {"b", 4}}, true},
        {R"([{"a key longer than in place":1,"b":2},{"a key longer than in place":3,"b":4}])",
         {{longKey, 1}, {"b", 2}},
         {{longKey, 3}, {"b", 4}},
         true},
        // The same keys in another order, or another key of the same count, make a list of their own.
        {R"([{"a":1,"b":2},{"b":4,"a":3}])", {{"a", 1}, {"b", 2}}, {{"b", 4}, {"a", 3}}, false},
        {R"([{"a":1,"b":2},{"a":3,"c":4}])", {{"a", 1}, {"b", 2}}, {{"a", 3}, {"c", 4}}, false},
        // A repeated key keeps its first place and its last value in every map of the list.
        {R"([{"a":0,"b":2,"a":1},{"a":0,"b":4,"a":3}])", {{"a", 1}, {"b", 2}}, {{"a", 3}, {"b", 4}}, true},
    };
    for (const Case& test : cases) {
        Object document = read(test.document);
        for (std::size_t i = 0; i < 2; ++i) {
            const Dictionary& map = mapAt(document, i);
            const Entries& expected = i == 0 ? test.first : test.second;
            // Gathered in expected order, so the comparison with keysOf also checks the order. For
            // {"a":0,"b":2,"a":1} that is a, b, with a reading 1.
            std::vector<std::string> keys;
            for (const auto& [key, value] : expected) {
                keys.push_back(key);
                // find gives null for a key that is not there, so this must stop the test before
                // the result is dereferenced.
                ASSERT_TRUE(map.find(key)) << test.document << " " << key;
                EXPECT_EQ(map.find(key)->number()->intValue(), value) << test.document;
            }
            EXPECT_EQ(keysOf(map), keys) << test.document;
            // No case has the key "z", so a lookup in a shared list must still be able to miss.
            EXPECT_EQ(map.find("z"), nullptr);
        }
        EXPECT_EQ(sharesKeys(mapAt(document, 0), mapAt(document, 1)), test.shared) << test.document;
    }
}

TEST(KeyListSharing, AKeyDifferingInAnyOneByteIsAnotherKey) {
    // Starts at the empty text and ends two bytes past the in-place limit, so both sides of that
    // limit are compared.
    for (std::size_t length = 0; length <= Text::kInPlaceLength + 2; ++length) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i)
            bytes += static_cast<char>('a' + i);
        const Text key(bytes);
        EXPECT_TRUE(key == std::string_view(bytes)) << length;
        // The key is a prefix of this longer text, so only a comparison that takes the length into
        // account tells them apart.
        EXPECT_FALSE(key == std::string_view(bytes + "z")) << length;
        for (std::size_t changed = 0; changed < length; ++changed) {
            std::string other = bytes;
            // '#' is not among the letters the key is built from, so the changed byte differs at
            // each position.
            other[changed] = '#';
            EXPECT_FALSE(key == std::string_view(other)) << length << " " << changed;
        }
    }
}

TEST(KeyListSharing, ListsOfOneCountStayApartWhenMoreOfThemAlternateThanAreKept) {
    std::string text = "[";
    // Makes 21 maps of one key each, cycling through key0 to key6 three times. Since the counts
    // are all equal, only the key text can tell the lists apart.
    for (int round = 0; round < 3; ++round) {
        for (int list = 0; list < 7; ++list)
            text += (round || list ? ",{\"key" : "{\"key") + std::to_string(list) +
                    "\":" + std::to_string(round) + "}";
    }
    Object document = read(text + "]");
    for (std::size_t i = 0; i < 21; ++i) {
        const Dictionary& map = mapAt(document, i);
        // Map i holds key i % 7 with value i / 7: map 9 is {"key2":1}.
        std::string key = "key" + std::to_string(i % 7);
        ASSERT_EQ(keysOf(map), std::vector<std::string>{key});
        EXPECT_EQ(map.find(key)->number()->intValue(), static_cast<int>(i / 7));
    }
}

TEST(KeyListSharing, EqualityLooksAtValuesAndIgnoresOrder) {
    Object document = read(R"([{"a":1,"b":[2]},{"a":1,"b":[2]},{"a":1,"b":[3]},{"b":[2],"a":1}])");
    const Dictionary& first = mapAt(document, 0);
    EXPECT_EQ(first, mapAt(document, 1));
    EXPECT_NE(first, mapAt(document, 2));
    EXPECT_EQ(first, mapAt(document, 3));
    // This map is built from entries in code, in the other order, so equality cannot depend on
    // both sides coming from the parser.
    EXPECT_EQ(first, (Dictionary{{"b", Array{Object(Number::withInt(2))}}, {"a", Number::withInt(1)}}));
    EXPECT_NE(mapAt(document, 2), (Dictionary{{"a", Number::withInt(1)}, {"b", Array{}}}));
}

TEST(KeyListSharing, ChangingAMapLeavesTheOthersOfItsListAndTheDocumentAlone) {
    Object document = read(R"([{"a":1,"b":2},{"a":3,"b":4}])");
    // Written as the serializer writes it, without spaces and with keys in stored order, so the
    // final check can compare bytes.
    const std::string before = "[{\"a\":1,\"b\":2},{\"a\":3,\"b\":4}]";
    Dictionary changed = mapAt(document, 0);
    // Replacing a value, adding a key and removing one are all done on copies; the last two change
    // the key list, which the document's maps still share.
    changed.set("a", Number::withInt(10));
    changed.set("c", Number::withInt(11));
    Dictionary removed = mapAt(document, 1);
    removed.remove("a");

    EXPECT_EQ(keysOf(changed), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(changed.find("a")->number()->intValue(), 10);
    EXPECT_EQ(keysOf(removed), std::vector<std::string>{"b"});
    EXPECT_EQ(removed.find("a"), nullptr);
    EXPECT_EQ(removed.find("b")->number()->intValue(), 4);
    EXPECT_TRUE(sharesKeys(mapAt(document, 0), mapAt(document, 1)));
    std::optional<Data> written = JSONSerialization::dataWithJSONObject(document, 0);
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->begin(), written->end()), before);
}

TEST(KeyListSharing, LargeMapsShareTheirIndexAndKeepItWhenChanged) {
    Object document = read("[" + wideMap(40, 0) + "," + wideMap(40, 100) + "]");
    const Dictionary& first = mapAt(document, 0);
    const Dictionary& second = mapAt(document, 1);
    ASSERT_TRUE(sharesKeys(first, second));
    // The same key must lead to each map's own value: k7 reads 7 in the first and 107 in the
    // second.
    for (int i = 0; i < 40; ++i) {
        std::string key = "k" + std::to_string(i);
        EXPECT_EQ(first.find(key)->number()->intValue(), i);
        EXPECT_EQ(second.find(key)->number()->intValue(), 100 + i);
    }
    EXPECT_EQ(first.find("k40"), nullptr);

    Dictionary changed = second;
    changed.set("k40", Number::withInt(140));
    changed.set("k7", Number::withInt(-7));
    EXPECT_EQ(changed.find("k40")->number()->intValue(), 140);
    // A key from before the additions must still be found once the copy has grown to 41 entries.
    EXPECT_EQ(changed.find("k39")->number()->intValue(), 139);
    EXPECT_EQ(changed.find("k7")->number()->intValue(), -7);
    EXPECT_EQ(second.find("k7")->number()->intValue(), 107);
    EXPECT_EQ(second.find("k40"), nullptr);
}

TEST(KeyListSharing, ALargeListWithARepeatedKeyIndexesEachKeyOnce) {
    std::string map = wideMap(30, 0);
    // Turns the closing brace into a comma so that a second k3 can follow: 31 members in the text,
    // 30 distinct keys.
    map.back() = ',';
    map += "\"k3\":-3}";
    Object document = read("[" + map + "," + map + "]");
    for (std::size_t i = 0; i < 2; ++i) {
        const Dictionary& read = mapAt(document, i);
        ASSERT_EQ(read.size(), 30u);
        // The repeated k3 stays at position 3 but takes the later value, -3.
        EXPECT_EQ(read.begin()[3].first, "k3");
        EXPECT_EQ(read.find("k3")->number()->intValue(), -3);
        EXPECT_EQ(read.find("k29")->number()->intValue(), 29);
    }
    EXPECT_TRUE(sharesKeys(mapAt(document, 0), mapAt(document, 1)));
}

TEST(KeyListSharing, AMapOutlivesItsDocument) {
    const std::string longKey(30, 'k');
    std::optional<Object> document = JSONSerialization::JSONObjectWithData(
        "[{\"" + longKey + "\":1,\"n\":{\"x\":2}},{\"" + longKey + "\":3,\"n\":{\"x\":4}}]", 0);
    ASSERT_TRUE(document);
    // mapAt returns a reference into the document, so the map has to be copied before the reset.
    // The copy must then keep its long key and its nested map alive by itself.
    Dictionary kept = mapAt(*document, 1);
    document.reset();

    EXPECT_EQ(keysOf(kept), (std::vector<std::string>{longKey, "n"}));
    EXPECT_EQ(kept.find(longKey)->number()->intValue(), 3);
    EXPECT_EQ(kept.find("n")->dictionary()->find("x")->number()->intValue(), 4);
}

} // namespace
