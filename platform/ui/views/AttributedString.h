#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/Font.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

/// How text is placed horizontally.
enum class TextAlignment : std::int64_t { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

/// How a line that does not fit is wrapped or cut.
enum class LineBreakMode : std::int64_t {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5,
};

/// Paragraph layout of a run of text.
struct ParagraphStyle {
    /// Extra space between lines, in points.
    float lineSpacing = 0;
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::ByWordWrapping;

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

/// The attributes one run of text may carry; unset ones fall back to the control's own.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<graphics::Color> foregroundColor;
    std::optional<ParagraphStyle> paragraphStyle;

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

/// A range of an attributed string, in UTF-16 code units.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// Text with attributes over ranges of it. Later attributes override earlier ones where they overlap.
class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(std::string string, TextAttributes attributes = {});

    const std::string& string() const { return string_; }
    /// Length in UTF-16 code units.
    std::size_t length() const { return length_; }

    /// Sets the attributes given in `attributes` over `range` (clamped to the text).
    void addAttributes(const TextAttributes& attributes, TextRange range);
    /// The attributes in effect at `index` (UTF-16 code units).
    TextAttributes attributesAtIndex(std::size_t index) const;

    struct Run {
        TextRange range;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };
    /// The attribute additions in the order they were made.
    const std::vector<Run>& runs() const { return runs_; }

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    std::string string_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

/// Number of UTF-16 code units of UTF-8 text (invalid bytes count one each).
std::size_t utf16Length(const std::string& text);

} // namespace ui
