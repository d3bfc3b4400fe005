#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

/// A view that shows read-only text in one font, colour and alignment (or as attributed text).
class Label : public View {
public:
    static std::shared_ptr<Label> create(const graphics::Rect& frame = {});
    explicit Label(const graphics::Rect& frame = {});

    /// None until set. Setting plain text drops the attributed text's styling.
    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    /// The styled form of the text; none unless attributed text was assigned.
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    /// Also sets the plain text to the attributed text's characters.
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const graphics::Color& textColor() const { return textColor_; }
    void setTextColor(const graphics::Color& color);
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    /// 0 means as many lines as the text needs.
    std::int64_t numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(std::int64_t lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    std::optional<graphics::Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<graphics::Color> color);

    /// The size of the text wrapped at the width of `size` (any width when it is 0).
    graphics::Size sizeThatFits(graphics::Size size) const override;

private:
    void textDidChange();

    std::optional<std::string> text_;
    std::optional<AttributedString> attributedText_;
    Font font_ = Font::systemFontOfSize(17);
    graphics::Color textColor_ = graphics::Color::black();
    std::optional<graphics::Color> highlightedTextColor_;
    TextAlignment textAlignment_ = TextAlignment::Natural;
    std::int64_t numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::ByTruncatingTail;
    bool highlighted_ = false;
};

} // namespace ui
