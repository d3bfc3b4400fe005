/*
 * Checks how a station is built from a JSON element, how a whole catalogue becomes a list of
 * stations, and how the station class behaves through the object runtime. JSON text goes through
 * parse into RadioStation::stationFromJSON, and textsOf flattens the station into an array, so one
 * comparison covers all its texts. The catalogue tests add stationsOf, which picks the elements
 * out of a document first. The class test registers the model classes before it asks the shared
 * registry for anything.
 */
#include "radio/model/RadioStation.h"

#include "platform/foundation/ClassRegistry.h"
#include "radio/model/RadioModelClasses.h"

#include "json/JSON.h"
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Texts = std::array<std::string, 6>;

// The expected texts are matched by position, so this order must agree with the rows of kElements:
// name, stream, image, short description, long description, website.
Texts textsOf(const RadioStation& station) {
    return {station.stationName(), station.stationStreamURL(), station.stationImageURL(),
            station.stationDesc(), station.stationLongDesc(),  station.stationUrl()};
}

// Text that is no JSON still comes back as a value here; the NotJSON row relies on getting a
// station with empty texts from it.
json::JSON parse(const std::string& text) {
    return json::JSON::initWithData(std::string_view(text));
}

// The title becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores, as GoogleTest demands.
struct ElementCase {
    const char* title;
    const char* element;
    Texts expected;
};

class StationFromJSON : public testing::TestWithParam<ElementCase> {};

TEST_P(StationFromJSON, FillsEachFieldFromItsKeyOrGivesTheEmptyText) {
    RadioStationPtr station = RadioStation::stationFromJSON(parse(GetParam().element));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(textsOf(*station), GetParam().expected);
}

// A value of the wrong kind is neither converted nor fatal: with "name":5 the name is empty while
// "streamURL":"S" is still read. An element that is no object at all gives a station with six
// empty texts, not null.
const ElementCase kElements[] = {
    {"AllKeys",
     R"({"name":"N","streamURL":"http://s/stream","imageURL":"https://i/logo.png","desc":"D","longDesc":"L","url":"https://w"})",
     {"N", "http://s/stream", "https://i/logo.png", "D", "L", "https://w"}},
    {"NoLongDescAndEmptyLogo",
     R"({"name":"N","streamURL":"S","imageURL":"","desc":"D","url":"U"})",
     {"N", "S", "", "D", "", "U"}},
    {"NumberName", R"({"name":5,"streamURL":"S"})", {"", "S", "", "", "", ""}},
    {"OtherKinds",
     R"({"name":true,"streamURL":false,"imageURL":null,"desc":{},"longDesc":[],"url":1.5})",
     {"", "", "", "", "", ""}},
    {"ExtraMembersIgnored", R"({"id":7,"genre":"Jazz","name":"N"})", {"N", "", "", "", "", ""}},
    {"TextsKeptAsWritten",
     R"({"name":"  spaced  ","desc":"caf\u00e9 \"q\" \\"})",
     {"  spaced  ", "", "", "caf\xC3\xA9 \"q\" \\", "", ""}},
    {"BareString", R"("a station")", {"", "", "", "", "", ""}},
    {"Number", "42", {"", "", "", "", "", ""}},
    {"Null", "null", {"", "", "", "", "", ""}},
    {"Array", R"(["name","N"])", {"", "", "", "", "", ""}},
    {"NotJSON", "{name:", {"", "", "", "", "", ""}},
};

INSTANTIATE_TEST_SUITE_P(Elements, StationFromJSON, testing::ValuesIn(kElements),
                         [](const testing::TestParamInfo<ElementCase>& info) { return info.param.title; });

// How the station list reads a catalogue: one station per element of the top-level "station" array.
std::vector<RadioStationPtr> stationsOf(const std::string& document) {
    std::vector<RadioStationPtr> stations;
    json::JSON catalogue = parse(document);
    // A missing key or a value of another kind gives no array, so the loop is skipped and the
    // result is empty.
    if (auto elements = catalogue.subscriptPath("station").optionalArray())
        for (const json::JSON& element : *elements)
            stations.push_back(RadioStation::stationFromJSON(element));
    return stations;
}

// No element is dropped, so positions match the document: "B" and null become empty stations at
// indexes 1 and 3. The two equal "A" elements become separate objects, which the pointer
// comparison shows.
TEST(StationCatalogue, EveryElementBecomesAStationInOrder) {
    auto stations = stationsOf(R"({"other":[{"name":"X"}],"station":[{"name":"A"},"B",{"name":"A"},null]})");
    ASSERT_EQ(stations.size(), 4u);
    EXPECT_EQ(stations[0]->stationName(), "A");
    EXPECT_EQ(textsOf(*stations[1]), Texts{});
    EXPECT_EQ(stations[2]->stationName(), "A");
    EXPECT_NE(stations[0], stations[2]);
    EXPECT_EQ(textsOf(*stations[3]), Texts{});
}

// A single object under "station" is not taken as a list of one, and a similar key such as
// "stations" does not count.
TEST(StationCatalogue, DocumentsWithoutAStationArrayYieldNoStations) {
    for (const char* document : {R"({"station":[]})", R"({"stations":[{"name":"A"}]})", R"([{"name":"A"}])",
                                 R"({"station":{"name":"A"}})", R"({"station":"A"})", "not json", ""})
        EXPECT_TRUE(stationsOf(document).empty()) << document;
}

TEST(StationCatalogue, TheBundledCatalogueHoldsCompleteStations) {
    // Read from the source tree so the test does not depend on where the bundle is found.
    std::string path = std::string(ZEMO_RESOURCES_DIR) + "/stations.json";
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    std::string text;
    char buffer[4096];
    // A read may fill only part of the buffer and adds no terminator, so exactly count bytes are
    // appended; a count of 0 ends the loop.
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, count);
    std::fclose(file);

    auto stations = stationsOf(text);
    EXPECT_GE(stations.size(), 10u);
    for (const auto& station : stations) {
        EXPECT_FALSE(station->stationName().empty());
        // rfind with position 0 can match only at the start, so this is a prefix test, and it
        // accepts https as well.
        EXPECT_EQ(station->stationStreamURL().rfind("http", 0), 0u) << station->stationName();
        EXPECT_EQ(station->stationUrl().rfind("http", 0), 0u) << station->stationName();
        EXPECT_TRUE(station->stationImageURL().empty() ||
                    station->stationImageURL().rfind("https://", 0) == 0)
            << station->stationName();
    }
}

TEST(RadioStationClass, IsVisibleToTheObjectRuntimeButNotMadeWithoutTexts) {
    registerRadioModelClasses();
    // Registering a second time must leave the class usable, which the lookups below confirm.
    registerRadioModelClasses();
    auto& registry = foundation::ClassRegistry::shared();
    ASSERT_NE(registry.classNamed("RadioStation"), nullptr);
    foundation::ErrorPtr error;
    // A station cannot be made without its texts, so the registry returns null and fills in the
    // error.
    EXPECT_EQ(registry.create("RadioStation", &error), nullptr);
    EXPECT_NE(error, nullptr);

    // This shorter constructor leaves out the long description, so its fifth text is the website.
    auto station = std::make_shared<RadioStation>("N", "S", "I", "D", "U");
    EXPECT_EQ(textsOf(*station), (Texts{"N", "S", "I", "D", "", "U"}));
    EXPECT_EQ(station->className(), "RadioStation");
    EXPECT_TRUE(station->respondsToSelector("initWithName:streamURL:imageURL:desc:longDesc:url:"));
    EXPECT_TRUE(station->respondsToSelector("setStationLongDesc:"));
    // The call returns an error, so null means that the value was set.
    EXPECT_EQ(registry.setValueForKey(*station, "stationLongDesc", foundation::Object(std::string("L"))),
              nullptr);
    EXPECT_EQ(station->stationLongDesc(), "L");
    auto name = registry.valueForKey(*station, "stationName");
    ASSERT_TRUE(name && name->string());
    EXPECT_EQ(*name->string(), "N");
}

} // namespace
