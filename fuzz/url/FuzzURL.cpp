#include "platform/foundation/URL.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any text a catalogue or a service names as an address: a URL that is made keeps the text whole, and its
// text makes the same URL again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<foundation::URL> url = foundation::URL::withString(text);
    if (!url)
        return 0;
    if (url->absoluteString() != text)
        __builtin_trap();
    const std::optional<foundation::URL> again = foundation::URL::withString(url->absoluteString());
    if (!again || again->scheme() != url->scheme() || again->host() != url->host() ||
        again->path() != url->path() || again->query() != url->query() ||
        again->fragment() != url->fragment())
        __builtin_trap();
    return 0;
}
