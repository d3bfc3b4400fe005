#include "platform/media/StreamTitle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// C0 and DEL are single bytes; C1 (U+0080-U+009F) is 0xC2 followed by 0x80-0x9F.
bool holdsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

} // namespace

// Any bytes a station sends: the decoded title is valid UTF-8 on one line, and valid UTF-8 with no
// control characters comes back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string title = media::StreamTitle::decode(bytes);
    if (!media::StreamTitle::isValidUTF8(title) || holdsControlCharacter(title)) {
        __builtin_trap();
    }
    if (media::StreamTitle::isValidUTF8(bytes) && !holdsControlCharacter(bytes) && title != bytes) {
        __builtin_trap();
    }
    return 0;
}
