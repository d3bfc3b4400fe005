/*
 * Describes RadioStation to the object runtime: six text properties, each with a setter and a
 * getter, and two initialiser selectors that mirror the two constructors, with and without the
 * long description. The property names are plain strings that the compiler does not check against
 * the accessors, so renaming an accessor leaves the runtime name as it was.
 */
#include "radio/model/RadioModelClasses.h"

#include "platform/foundation/ClassRegistry.h"
#include "radio/model/RadioStation.h"

#include <mutex>

void registerRadioModelClasses() {
    static std::once_flag flag;
    // The flag is shared by all calls: a later call does nothing, and one that overlaps the first
    // waits until the registration is complete.
    std::call_once(flag, [] {
        // No factory: a station is only ever made from its texts, never argument-less.
        foundation::ClassBuilder<RadioStation>("RadioStation", "", {})
            .property<std::string>(
                "stationName", [](RadioStation& s, const std::string& v) { s.setStationName(v); },
                [](const RadioStation& s) { return s.stationName(); })
            .property<std::string>(
                "stationStreamURL", [](RadioStation& s, const std::string& v) { s.setStationStreamURL(v); },
                [](const RadioStation& s) { return s.stationStreamURL(); })
            .property<std::string>(
                "stationImageURL", [](RadioStation& s, const std::string& v) { s.setStationImageURL(v); },
                [](const RadioStation& s) { return s.stationImageURL(); })
            .property<std::string>(
                "stationDesc", [](RadioStation& s, const std::string& v) { s.setStationDesc(v); },
                [](const RadioStation& s) { return s.stationDesc(); })
            .property<std::string>(
                "stationLongDesc", [](RadioStation& s, const std::string& v) { s.setStationLongDesc(v); },
                [](const RadioStation& s) { return s.stationLongDesc(); })
            .property<std::string>(
                "stationUrl", [](RadioStation& s, const std::string& v) { s.setStationUrl(v); },
                [](const RadioStation& s) { return s.stationUrl(); })
            .selector("initWithName:streamURL:imageURL:desc:longDesc:url:")
            .selector("initWithName:streamURL:imageURL:desc:url:");
    });
}
