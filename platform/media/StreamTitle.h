#pragma once

#include <string>
#include <string_view>

namespace media {

/// Stream titles arrive as raw bytes in whatever encoding the station uses.
struct StreamTitle {
    /// Valid UTF-8 is kept as it is; anything else is read as Windows-1252, the usual encoding of
    /// stations that do not send UTF-8. The five bytes Windows-1252 leaves undefined become U+FFFD.
    /// Control characters (C0, DEL, C1: tabs, line breaks, escapes) are removed, so a title is one
    /// line of text wherever it is shown.
    static std::string decode(std::string_view bytes);
    /// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool isValidUTF8(std::string_view bytes);
};

} // namespace media
