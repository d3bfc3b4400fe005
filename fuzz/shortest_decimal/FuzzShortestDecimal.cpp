// Any bytes, read as a decimal text and as the bits of a double: the value and its two neighbours are
// written byte for byte as std::to_chars writes them; the bits read as integers of either sign too.
#include "platform/foundation/ShortestDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace foundation;

namespace {

// `write` writes `value` byte for byte as std::to_chars does.
template <typename Value, typename Write> void checkSame(Value value, Write write) {
    char expected[64];
    char written[64];
    char* expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
    char* writtenEnd = write(written, value);
    if (writtenEnd - written != expectedEnd - expected ||
        std::memcmp(written, expected, static_cast<std::size_t>(expectedEnd - expected)) != 0)
        std::abort();
}

void checkOne(double value) {
    if (std::isfinite(value))
        checkSame(value, writeShortestDecimal);
}

// Texts with few decimals meet the quick road, their neighbours the general one.
void checkAround(double value) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    checkOne(value);
    checkOne(std::nextafter(value, kInfinity));
    checkOne(std::nextafter(value, -kInfinity));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    double value = 0;
    if (std::from_chars(text, text + size, value).ec == std::errc())
        checkAround(value);
    if (size >= sizeof value) {
        std::memcpy(&value, bytes, sizeof value);
        checkAround(value);
        std::uint64_t bits;
        std::memcpy(&bits, bytes, sizeof bits);
        checkSame(bits, [](char* out, std::uint64_t integer) { return writeDecimalInteger(out, integer); });
        checkSame(static_cast<std::int64_t>(bits),
                  [](char* out, std::int64_t integer) { return writeDecimalInteger(out, integer); });
    }
    return 0;
}
