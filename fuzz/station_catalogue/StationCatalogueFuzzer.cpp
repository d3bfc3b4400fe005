// Any bytes as a station catalogue: no crash, no leak, and every element of a "station" array gives a
// station.
#include "radio/model/RadioStation.h"

#include "json/JSON.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    json::JSON catalogue = json::JSON::initWithData(std::span<const std::uint8_t>(bytes, size));
    auto elements = catalogue.subscriptPath("station").optionalArray();
    if (!elements)
        return 0;
    for (const json::JSON& element : *elements)
        if (!RadioStation::stationFromJSON(element))
            std::abort();
    return 0;
}
