#pragma once

#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/Font.h"

#include <optional>
#include <string>

namespace styled {

/// The text over its whole length with a paragraph style whose line spacing is `lineHeight` points (extra
/// space between lines, not a multiple) and the same face and size as `font`. None when there is no font,
/// no text, or the face cannot be made again from its name and size: the control then stays as it is.
std::optional<ui::AttributedString> textWithLineHeight(const std::optional<ui::Font>& font,
                                                       const std::optional<std::string>& text,
                                                       float lineHeight);

} // namespace styled
