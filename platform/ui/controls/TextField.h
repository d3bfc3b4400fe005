#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

/// When a text field shows its left or right view.
enum class TextFieldViewMode : std::int64_t { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

/// The frame drawn around a text field.
enum class TextBorderStyle : std::int64_t { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

/// A single-line editable text control with a placeholder and optional views at either end.
class TextField : public Control {
public:
    static std::shared_ptr<TextField> create(const graphics::Rect& frame = {});
    explicit TextField(const graphics::Rect& frame = {});

    const std::string& text() const { return text_; }
    /// Setting it in code sends no editing event.
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);
    /// Shown in a light grey while the text is empty.
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    /// Also replaces the attributed placeholder by the plain text.
    void setPlaceholder(std::optional<std::string> placeholder);
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    /// Also sets the placeholder to the attributed placeholder's characters.
    void setAttributedPlaceholder(std::optional<AttributedString> placeholder);

    const std::optional<Font>& font() const { return font_; }
    void setFont(std::optional<Font> font);
    const graphics::Color& textColor() const { return textColor_; }
    void setTextColor(const graphics::Color& color);
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);

    const ViewPtr& leftView() const { return leftView_; }
    void setLeftView(ViewPtr view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const ViewPtr& rightView() const { return rightView_; }
    void setRightView(ViewPtr view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);

    bool isEditing() const { return editing_; }
    /// Starts or ends editing (focus), sending EditingDidBegin / EditingDidEnd.
    void setEditing(bool editing);
    /// Replaces the text as typing does, sending EditingChanged.
    void replaceTextByUser(std::string text);

    /// The side views' frames for `bounds` (zero when not shown).
    graphics::Rect leftViewRectForBounds(const graphics::Rect& bounds) const;
    graphics::Rect rightViewRectForBounds(const graphics::Rect& bounds) const;
    /// The bounds less the shown side views.
    graphics::Rect textRectForBounds(const graphics::Rect& bounds) const;

    /// Shows or hides the side views by their modes and places them.
    void layoutSubviews() override;

private:
    bool shows(TextFieldViewMode mode) const;
    void placeSideView(const ViewPtr& view, const graphics::Rect& frame);

    std::string text_;
    std::optional<AttributedString> attributedText_;
    std::optional<std::string> placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    std::optional<Font> font_ = Font::systemFontOfSize(17);
    graphics::Color textColor_ = graphics::Color::black();
    TextAlignment textAlignment_ = TextAlignment::Natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    ViewPtr leftView_;
    ViewPtr rightView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    bool editing_ = false;
};

} // namespace ui
