/*
 * Holds UTF-8 text with a list of attribute additions, positioned in UTF-16 code units. The length
 * is computed once at construction and bounds each range added later. Additions are stored as
 * given, never merged, and a lookup replays them in order.
 */
#include "platform/ui/views/AttributedString.h"

#include <algorithm>

namespace ui {

std::size_t utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t width = 1;
        if (byte >= 0xF0 && byte <= 0xF4) {
            width = 4;
        } else if (byte >= 0xE0) {
            width = 3;
        } else if (byte >= 0xC2 && byte < 0xE0) {
            width = 2;
        }
        if (i + width > text.size()) {
            width = 1; // a cut-off sequence counts byte by byte
        }
        // A four-byte character needs a surrogate pair, so it counts two units; "é", two bytes
        // long, counts one.
        units += width == 4 ? 2 : 1;
        i += width;
    }
    return units;
}

AttributedString::AttributedString(std::string string, TextAttributes attributes)
    : string_(std::move(string)), length_(utf16Length(string_)) {
    if (attributes != TextAttributes{}) {
        addAttributes(attributes, {0, length_});
    }
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    // Clamping the location first keeps the subtraction below from wrapping. In a text of 5 units,
    // {3, 10} becomes {3, 2} and {9, 4} becomes {5, 0}, which matches no index.
    const std::size_t location = std::min(range.location, length_);
    const std::size_t length = std::min(range.length, length_ - location);
    runs_.push_back({{location, length}, attributes});
}

TextAttributes AttributedString::attributesAtIndex(std::size_t index) const {
    TextAttributes result;
    // Later runs overwrite only the attributes they set, so a colour added over a font leaves the
    // font in effect.
    for (const Run& run : runs_) {
        if (index < run.range.location || index >= run.range.location + run.range.length) {
            continue;
        }
        if (run.attributes.font) {
            result.font = run.attributes.font;
        }
        if (run.attributes.foregroundColor) {
            result.foregroundColor = run.attributes.foregroundColor;
        }
        if (run.attributes.paragraphStyle) {
            result.paragraphStyle = run.attributes.paragraphStyle;
        }
    }
    return result;
}

} // namespace ui
