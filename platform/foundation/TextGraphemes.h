#pragma once

#include <cstddef>
#include <string_view>

namespace foundation {

/// The number of user-perceived characters in a UTF-8 text: a letter with its combining marks, a flag, or an
/// emoji joined with zero-width joiners each count as one. Invalid bytes count one each.
std::size_t graphemeClusterCount(std::string_view text);

/// The byte offset where the last user-perceived character of a UTF-8 text starts (0 for an empty text):
/// what a backspace keeps is the text up to there.
std::size_t lastGraphemeClusterStart(std::string_view text);

} // namespace foundation
