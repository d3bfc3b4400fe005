/*
 * Holds text and its style, and reports what each change affects. Changes to the text, font or
 * line count go through textDidChange, which asks for a redraw and a new layout of the superview;
 * colour, alignment, line breaking and highlighting only ask for a redraw. Measuring uses the
 * plain text, which the setters keep in step with the attributed text.
 */
#include "platform/ui/views/Label.h"

#include "platform/ui/views/TextMeasurement.h"

namespace ui {

std::shared_ptr<Label> Label::create(const graphics::Rect& frame) {
    return std::make_shared<Label>(frame);
}

Label::Label(const graphics::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::textDidChange() {
    setNeedsDisplay();
    // The superview is marked because a new text size may change where it places its subviews.
    if (ViewPtr parent = superview()) {
        parent->setNeedsLayout();
    }
}

void Label::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    attributedText_.reset();
    textDidChange();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    // Copies the characters out before the next statement moves the attributed text away.
    text_ = text ? std::optional<std::string>(text->string()) : std::nullopt;
    attributedText_ = std::move(text);
    textDidChange();
}

void Label::setFont(const Font& font) {
    font_ = font;
    textDidChange();
}

void Label::setTextColor(const graphics::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(std::int64_t lines) {
    numberOfLines_ = lines;
    textDidChange();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<graphics::Color> color) {
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

graphics::Size Label::sizeThatFits(graphics::Size size) const {
    if (!text_ || text_->empty()) {
        return {0, 0};
    }
    float lineSpacing = 0;
    Font font = font_;
    if (attributedText_ && attributedText_->length() > 0) {
        // The font and line spacing at the first character stand for the whole text; later runs do
        // not affect the measured size.
        const TextAttributes first = attributedText_->attributesAtIndex(0);
        lineSpacing = first.paragraphStyle ? first.paragraphStyle->lineSpacing : 0;
        font = first.font.value_or(font_);
    }
    return measureText({*text_, font, size.width, numberOfLines_, lineSpacing});
}

} // namespace ui
