/*
 * Parses a RIFF/WAVE byte buffer into a format description and a copy of its sample bytes. After
 * the 12-byte file header it walks the chunks in order, each an 8-byte header followed by a body.
 * The format chunk must come before the data chunk, because the frame size depends on it. The
 * first data chunk ends the walk, and unknown chunks are skipped.
 */
#include "styled/WAVFile.h"

#include <cstring>

namespace styled {

namespace {

constexpr std::uint16_t kFormatPCM = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::size_t kRIFFHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFormatChunkSize = 16;

// WAV numbers are little-endian, so bytes 44 AC (hex) give 0xAC44, or 44100, on any host.
std::uint16_t readUInt16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t readUInt32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool hasTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

bool readFormat(std::span<const std::uint8_t> chunk, WAVFile& file) {
    if (chunk.size() < kFormatChunkSize)
        return false;
    // The fields are stored before they are judged, so on false the file holds rejected values and
    // the caller must drop it.
    file.formatTag = readUInt16(chunk.data());
    file.channels = readUInt16(chunk.data() + 2);
    file.sampleRate = readUInt32(chunk.data() + 4);
    file.bitsPerSample = readUInt16(chunk.data() + 14);
    const bool pcm = file.formatTag == kFormatPCM && (file.bitsPerSample == 8 || file.bitsPerSample == 16 ||
                                                      file.bitsPerSample == 24 || file.bitsPerSample == 32);
    const bool floating = file.formatTag == kFormatFloat && file.bitsPerSample == 32;
    return (pcm || floating) && file.channels > 0 && file.sampleRate > 0;
}

} // namespace

std::optional<WAVFile> WAVFile::parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kRIFFHeaderSize || !hasTag(bytes.data(), "RIFF") || !hasTag(bytes.data() + 8, "WAVE"))
        return std::nullopt;
    WAVFile file;
    bool haveFormat = false;
    std::size_t offset = kRIFFHeaderSize;
    // The offset never exceeds the buffer size here, so the unsigned subtraction cannot wrap.
    while (bytes.size() - offset >= kChunkHeaderSize) {
        const std::uint8_t* header = bytes.data() + offset;
        const std::size_t available = bytes.size() - offset - kChunkHeaderSize;
        const std::uint32_t declared = readUInt32(header + 4);
        // A data chunk cut short (a file still being written) keeps what is there; others must fit.
        const bool isData = hasTag(header, "data");
        if (declared > available && !isData)
            return std::nullopt;
        const std::size_t size = declared > available ? available : declared;
        const auto body = bytes.subspan(offset + kChunkHeaderSize, size);
        if (hasTag(header, "fmt ")) {
            if (!readFormat(body, file))
                return std::nullopt;
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat)
                return std::nullopt;
            // readFormat has ensured at least one channel and 8 bits, so this is never zero.
            // Stereo 16-bit gives 2 * 2 = 4; a 10-byte body then keeps 8 bytes, dropping the
            // partial frame.
            const std::size_t frameSize = std::size_t{file.channels} * (file.bitsPerSample / 8);
            file.samples.assign(body.begin(),
                                body.begin() + static_cast<std::ptrdiff_t>(size - size % frameSize));
            return file;
        }
        // Chunks are padded to an even size.
        offset += kChunkHeaderSize + size + (size & 1);
        // An odd-sized last chunk without its padding byte puts the offset one past the end;
        // leaving here protects the subtraction in the loop condition.
        if (offset > bytes.size())
            break;
    }
    return std::nullopt;
}

} // namespace styled
