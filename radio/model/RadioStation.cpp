/*
 * Builds stations from six texts, given directly or read from a catalogue element. The texts share
 * one type, so the compiler cannot notice two swapped arguments; their order must match the
 * constructor's.
 */
#include "radio/model/RadioStation.h"

#include "json/JSON.h"

namespace {

// A missing member and one of another type, such as a number, both end as "" here.
std::string textOfMember(const json::JSON& element, const char* key) {
    return element.subscriptPath(key).optionalString().value_or("");
}

} // namespace

RadioStation::RadioStation(std::string name, std::string streamURL, std::string imageURL, std::string desc,
                           std::string longDesc, std::string url)
    : stationName_(std::move(name)), stationStreamURL_(std::move(streamURL)),
      stationImageURL_(std::move(imageURL)), stationDesc_(std::move(desc)),
      stationLongDesc_(std::move(longDesc)), stationUrl_(std::move(url)) {}

// The long description becomes "", which the detail screen takes as a request for its default
// text.
RadioStation::RadioStation(std::string name, std::string streamURL, std::string imageURL, std::string desc,
                           std::string url)
    : RadioStation(std::move(name), std::move(streamURL), std::move(imageURL), std::move(desc), "",
                   std::move(url)) {}

std::shared_ptr<RadioStation> RadioStation::stationFromJSON(const json::JSON& element) {
    return std::make_shared<RadioStation>(textOfMember(element, "name"), textOfMember(element, "streamURL"),
                                          textOfMember(element, "imageURL"), textOfMember(element, "desc"),
                                          textOfMember(element, "longDesc"), textOfMember(element, "url"));
}
