#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/ScrollView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

/// The area a text view lays its text out in.
struct TextContainer {
    graphics::Size size;
    /// Inset of the text from each end of a line, in points.
    float lineFragmentPadding = 5;
};

/// A view of scrollable, optionally editable multi-line text: a scroll view whose content is the text
/// wrapped at its width, so text longer than the view scrolls by wheel and drag.
class TextView : public ScrollView {
public:
    static std::shared_ptr<TextView> create(const graphics::Rect& frame = {},
                                            std::shared_ptr<TextContainer> textContainer = nullptr);
    explicit TextView(const graphics::Rect& frame = {},
                      std::shared_ptr<TextContainer> textContainer = nullptr);

    /// Never none: an empty view holds "". Setting plain text drops the attributed styling.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    /// Also sets the plain text to the attributed text's characters.
    void setAttributedText(std::optional<AttributedString> text);

    /// None until set (the painter then uses the system font of 12 points).
    const std::optional<Font>& font() const { return font_; }
    void setFont(std::optional<Font> font);
    const std::optional<graphics::Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<graphics::Color> color);
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    /// Space between the view's edges and the text container.
    graphics::EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(graphics::EdgeInsets inset);
    const std::shared_ptr<TextContainer>& textContainer() const { return textContainer_; }

    /// The text's size wrapped at the width of `size`, plus the insets; the width stays that of `size`.
    graphics::Size sizeThatFits(graphics::Size size) const override;
    /// The content is the text at the view's width.
    void layoutSubviews() override;

private:
    void textDidChange();

    std::string text_;
    std::optional<AttributedString> attributedText_;
    std::optional<Font> font_;
    std::optional<graphics::Color> textColor_;
    TextAlignment textAlignment_ = TextAlignment::Natural;
    graphics::EdgeInsets textContainerInset_{8, 0, 8, 0};
    std::shared_ptr<TextContainer> textContainer_;
    bool editable_ = true;
    bool selectable_ = true;
};

} // namespace ui
