#include "platform/media/StreamProblem.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any log line, with whatever a server put in its status line: the reason is short and printable.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto reason = media::StreamProblem::fromLogLine(line);
    if (!reason) {
        return 0;
    }
    if (reason->empty() || reason->size() > 120) {
        __builtin_trap();
    }
    for (const char c : *reason) {
        if (c < 0x20 || c >= 0x7f) {
            __builtin_trap();
        }
    }
    return 0;
}
