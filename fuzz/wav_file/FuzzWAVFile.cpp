/*
 * Feeds arbitrary bytes to the WAV parser and traps when an accepted file has zero channels.
 */
#include "styled/WAVFile.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = styled::WAVFile::parse(std::span<const std::uint8_t>(data, size));
    if (file && file->channels == 0)
        __builtin_trap();
    return 0;
}
