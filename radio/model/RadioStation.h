#pragma once

#include "platform/foundation/RuntimeObject.h"

#include <memory>
#include <string>

namespace json {
class JSON;
}

/// One entry of the station catalogue: the station's name, stream, logo, descriptions and website.
class RadioStation : public foundation::RuntimeObject {
public:
    /// The designated initialiser: the six texts in field order.
    RadioStation(std::string name, std::string streamURL, std::string imageURL, std::string desc,
                 std::string longDesc, std::string url);
    /// A station without a long description.
    RadioStation(std::string name, std::string streamURL, std::string imageURL, std::string desc,
                 std::string url);

    /// A station from one element of the catalogue's "station" array. Never fails: a member that is missing
    /// or not a JSON string gives the empty text.
    static std::shared_ptr<RadioStation> stationFromJSON(const json::JSON& element);

    const std::string& stationName() const { return stationName_; }
    const std::string& stationStreamURL() const { return stationStreamURL_; }
    /// A text containing "https" is downloaded, "" means the default logo, anything else names a resource
    /// image.
    const std::string& stationImageURL() const { return stationImageURL_; }
    const std::string& stationDesc() const { return stationDesc_; }
    const std::string& stationLongDesc() const { return stationLongDesc_; }
    const std::string& stationUrl() const { return stationUrl_; }

    void setStationName(std::string value) { stationName_ = std::move(value); }
    void setStationStreamURL(std::string value) { stationStreamURL_ = std::move(value); }
    void setStationImageURL(std::string value) { stationImageURL_ = std::move(value); }
    void setStationDesc(std::string value) { stationDesc_ = std::move(value); }
    void setStationLongDesc(std::string value) { stationLongDesc_ = std::move(value); }
    void setStationUrl(std::string value) { stationUrl_ = std::move(value); }

private:
    std::string stationName_;
    std::string stationStreamURL_;
    std::string stationImageURL_;
    std::string stationDesc_;
    std::string stationLongDesc_;
    std::string stationUrl_;
};

using RadioStationPtr = std::shared_ptr<RadioStation>;
