#pragma once

#include "platform/foundation/URL.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace styled {

/// User-perceived characters (extended grapheme clusters): a letter with its combining accent counts 1,
/// a flag counts 1.
std::int64_t characterCount(std::string_view text);

/// The text as a URL; none when it is no URL.
std::optional<foundation::URL> asURL(std::string_view text);

/// `length` characters drawn uniformly from a-z, A-Z and 0-9 by a system-seeded generator; 0 or less
/// gives the empty text.
std::string randomAlphanumericString(std::int64_t length);

} // namespace styled
