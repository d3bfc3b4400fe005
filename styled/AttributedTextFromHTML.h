#pragma once

#include "platform/ui/views/AttributedString.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace styled {

/// Larger HTML is refused rather than laid out.
inline constexpr std::size_t kMaxHTMLBytes = 1 << 20;

/// Styled text from HTML: text with collapsed white space, line breaks for br, p, div and headings,
/// bold for b, strong and headings, italic for i and em, colour, size and face from font, the
/// character entities and numeric references. Unknown tags keep their text, unclosed ones end with the
/// document, comments and the contents of head, script, style and title are left out. None for more
/// than kMaxHTMLBytes.
std::optional<ui::AttributedString> attributedTextFromHTML(std::string_view html);

} // namespace styled
