#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/URL.h"
#include "radio/app/Configuration.h"

#include <functional>
#include <optional>
#include <string>

/// The loader's own error domain (HTTP status errors).
inline constexpr const char* kDataManagerErrorDomain = "de.zemo-wave.ZEMO-Wave";
inline constexpr const char* kHTTPStatusErrorDescription = "HTTP status code has unexpected value.";

/// What DataManager reads on every call: the build settings and the session time-outs. Only tests change
/// them (DataManager::setSettings), to reach the other setting or to time out within a second or two.
struct DataManagerSettings {
    bool useBundledStationList = Configuration::useBundledStationList;
    std::string stationListURL{Configuration::stationListURL};
    double timeoutIntervalForRequest = 15.0;
    double timeoutIntervalForResource = 30.0;
};

/// The one place that fetches data: the station catalogue and documents by URL. Every report arrives on a
/// background queue, never on the main queue; callers hop to the main queue themselves.
class DataManager {
public:
    using SuccessClosure = std::function<void(foundation::Data data)>;
    /// Exactly one of the two is present.
    using DataCompletion =
        std::function<void(std::optional<foundation::Data> data, foundation::ErrorPtr error)>;

    DataManager() = delete;

    /// The catalogue bytes, at most once; nothing on any failure.
    static void fetchStationList(SuccessClosure success);
    /// The bytes of the resource "stations" of type "json", on a global queue; nothing on failure.
    static void readBundledStationList(SuccessClosure success);
    /// The response bytes; nothing on failure (a debug line instead).
    static void fetchDataFromURLString(const std::string& urlString, SuccessClosure success);
    /// One new session per call; the completion runs on that session's queue.
    static void performDataRequest(const foundation::URL& url, DataCompletion completion);

    static DataManagerSettings settings();
    /// Returns the settings it replaces.
    static DataManagerSettings setSettings(DataManagerSettings settings);
};
