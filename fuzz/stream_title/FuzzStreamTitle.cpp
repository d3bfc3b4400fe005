#include "platform/media/StreamTitle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes a station sends: the decoded title is valid UTF-8, and valid UTF-8 comes back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string title = media::StreamTitle::decode(bytes);
    if (!media::StreamTitle::isValidUTF8(title)) {
        __builtin_trap();
    }
    if (media::StreamTitle::isValidUTF8(bytes) && title != bytes) {
        __builtin_trap();
    }
    return 0;
}
