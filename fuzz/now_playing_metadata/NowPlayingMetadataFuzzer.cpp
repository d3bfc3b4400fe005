#include "radio/model/DebugLog.h"
#include "radio/screens/NowPlayingViewController.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Stream titles and album-art responses come from other people's servers: splitting and reading them must
// never crash, and the split must only hand back pieces of the title.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    radio::setDebugLoggingEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto [artist, title] = NowPlayingViewController::splitStreamTitle(text);
    if (text.find(artist) == std::string::npos || text.find(title) == std::string::npos)
        std::abort();

    const foundation::Data bytes(data, data + size);
    const auto metadataAddress = NowPlayingViewController::artworkAddressFromMetadataService(bytes);
    if (metadataAddress && metadataAddress->find("/noimage/") != std::string::npos)
        std::abort();
    NowPlayingViewController::artworkAddressFromStoreSearch(bytes);
    return 0;
}
