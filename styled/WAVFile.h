#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace styled {

/// The PCM contents of a RIFF/WAVE file.
struct WAVFile {
    /// 1: integer PCM, 3: IEEE float.
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::uint8_t> samples;

    /// None for anything but an uncompressed PCM or float WAVE file with a format and a data chunk.
    static std::optional<WAVFile> parse(std::span<const std::uint8_t> bytes);
};

} // namespace styled
