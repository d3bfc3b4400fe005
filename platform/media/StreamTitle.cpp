/*
 * Turns a title's raw bytes into one line of UTF-8. decode() first checks the whole input with
 * isValidUTF8(); if that fails, each byte is mapped through the Windows-1252 table and encoded
 * afresh. Both paths end in the control character filter, which relies on getting valid UTF-8.
 */
#include "platform/media/StreamTitle.h"

#include <array>
#include <cstdint>
#include <optional>

namespace media {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F; the rest of the upper half matches Latin-1.
constexpr char32_t kUndefined = kReplacementCharacter;
// Indexed by byte minus 0x80, so byte 0x93 reads entry 19, 0x201C.
constexpr std::array<char32_t, 32> kWindows1252Specials = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,     // 80-87
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined, // 88-8F
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,     // 90-97
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,     // 98-9F
};

// Writes three bytes at most, so `code` must be below 0x10000, as every Windows-1252 character is.
// 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void appendUTF8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char32_t windows1252CodePoint(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kWindows1252Specials[byte - 0x80];
    }
    return byte;
}

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

/// How a lead byte starts a sequence: its length, the bits it carries and the smallest code point
/// that needs that length (anything below is an overlong form).
struct SequenceStart {
    std::size_t length;
    char32_t bits;
    char32_t minimum;
};

// None for a byte that cannot lead a longer sequence: a continuation byte (0x80-0xBF) or 0xF8 and
// above. ASCII also gives none, so the caller handles it first.
std::optional<SequenceStart> sequenceStart(std::uint8_t lead) {
    if ((lead & 0xE0) == 0xC0) {
        return SequenceStart{2, char32_t{lead} & 0x1F, 0x80};
    }
    if ((lead & 0xF0) == 0xE0) {
        return SequenceStart{3, char32_t{lead} & 0x0F, 0x800};
    }
    if ((lead & 0xF8) == 0xF0) {
        return SequenceStart{4, char32_t{lead} & 0x07, 0x10000};
    }
    return std::nullopt;
}

bool isControlCharacter(std::uint8_t byte) {
    return byte < 0x20 || byte == 0x7F;
}

/// `text` is valid UTF-8: C0 and DEL are single bytes, C1 is 0xC2 followed by 0x80-0x9F.
std::string withoutControlCharacters(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (isControlCharacter(byte)) {
            continue;
        }
        // 0xC2 is always a lead byte here, and its continuation is at least 0x80, so the upper
        // bound alone picks out C1. C2 85 is dropped whole, while C2 A0, a no-break space, stays.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        kept += text[i];
    }
    return kept;
}

} // namespace

bool StreamTitle::isValidUTF8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const auto start = sequenceStart(lead);
        // A sequence cut off by the end of the input is refused here, before the loop below could
        // read past it.
        if (!start || bytes.size() - i < start->length) {
            return false;
        }
        char32_t code = start->bits;
        for (std::size_t k = 1; k < start->length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if (!isContinuation(next)) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // C0 AF decodes to 0x2F, below the two-byte minimum of 0x80, and is refused as overlong.
        if (code < start->minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += start->length;
    }
    return true;
}

std::string StreamTitle::decode(std::string_view bytes) {
    std::string text;
    // The choice covers the whole title: a single bad byte makes valid sequences elsewhere read as
    // Windows-1252 too, so C3 A9 then shows as two characters.
    if (isValidUTF8(bytes)) {
        text = bytes;
    } else {
        text.reserve(bytes.size() * 2);
        for (char byte : bytes) {
            appendUTF8(text, windows1252CodePoint(static_cast<std::uint8_t>(byte)));
        }
    }
    return withoutControlCharacters(text);
}

} // namespace media
