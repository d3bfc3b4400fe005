/*
 * Feeds any bytes to the route reader and ignores the result, so only a crash or sanitizer report
 * counts.
 */
#include "platform/services/Reachability.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The same bytes read as both routing tables.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The callback depends on the name alone, keeping runs repeatable.
    services::reachabilityFlagsFromRoutes(text, text,
                                          [](const std::string& name) { return name.size() % 2 == 0; });
    return 0;
}
