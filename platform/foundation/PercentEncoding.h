#pragma once

#include "platform/foundation/CharacterSet.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

/// Every UTF-8 byte of `text` outside `allowed` as "%XX" (uppercase hex); none when `text` is not valid
/// UTF-8.
std::optional<std::string> addingPercentEncoding(std::string_view text, const CharacterSet& allowed);

/// Like addingPercentEncoding, for byte strings that need not be UTF-8 (file system paths).
std::string percentEncodingBytes(std::string_view bytes, const CharacterSet& allowed);

/// Decodes every "%XX"; none when a "%" is not followed by two hex digits or the result is not valid UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

} // namespace foundation
