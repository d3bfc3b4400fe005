#pragma once

#include <cstddef>
#include <string_view>

namespace foundation {

/// The number of user-perceived characters in a UTF-8 text: a letter with its combining marks, a flag, or an
/// emoji joined with zero-width joiners each count as one. Invalid bytes count one each.
std::size_t graphemeClusterCount(std::string_view text);

} // namespace foundation
