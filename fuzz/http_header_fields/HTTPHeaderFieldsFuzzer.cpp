/*
 * Tests the header field class in two independent ways on one input. First the bytes are fed in as
 * received lines, and every stored field must have a name and be found by it. Then they are split
 * into a name and a value for `set`, which must agree with the validity checks.
 */
#include "platform/net/HTTPHeaderFields.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Received header lines come from any server; fields set by callers must never carry a line break.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    net::HTTPHeaderFields received;
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        // The length includes the line break, so each step advances: "a\nb" gives "a\n", then "b".
        std::size_t length = end == std::string_view::npos ? input.size() - start : end + 1 - start;
        received.appendReceivedLine(input.substr(start, length));
        start += length;
    }
    for (const auto& [name, value] : received.fields()) {
        if (name.empty() || !received.value(name))
            std::abort();
    }

    std::size_t split = input.find('=');
    if (split != std::string_view::npos) {
        net::HTTPHeaderFields fields;
        std::string_view name = input.substr(0, split);
        std::string_view value = input.substr(split + 1);
        bool accepted = fields.set(name, value);
        if (accepted !=
            (net::HTTPHeaderFields::isValidName(name) && net::HTTPHeaderFields::isValidValue(value)))
            std::abort();
        if (accepted && !net::HTTPHeaderFields::isValidValue(*fields.value(name)))
            std::abort();
    }
    return 0;
}
