/*
 * Holds a text with its styling and insets, and sizes the scrollable content to that text. Changes
 * of text or font go through textDidChange, which asks for layout, redrawing and a new layout of
 * the superview. layoutSubviews then measures with sizeThatFits and sets the content size, while
 * colour and alignment need only a redraw.
 */
#include "platform/ui/views/TextView.h"

#include "platform/ui/views/TextMeasurement.h"

#include <algorithm>

namespace ui {

namespace {
constexpr float kDefaultFontSize = 12;
}

std::shared_ptr<TextView> TextView::create(const graphics::Rect& frame,
                                           std::shared_ptr<TextContainer> textContainer) {
    return std::make_shared<TextView>(frame, std::move(textContainer));
}

TextView::TextView(const graphics::Rect& frame, std::shared_ptr<TextContainer> textContainer)
    : ScrollView(frame),
      textContainer_(textContainer ? std::move(textContainer) : std::make_shared<TextContainer>()) {
    // This also overwrites the size of a container the caller passed in.
    textContainer_->size = frame.size;
}

void TextView::textDidChange() {
    setNeedsLayout();
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    textDidChange();
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
    // Must come before the next line, which moves the attributed text away.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    textDidChange();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    const graphics::Size size = bounds().size;
    // The content is exactly as wide as the view, so the text's length adds only to the height.
    setContentSize({size.width, sizeThatFits(size).height});
}

void TextView::setFont(std::optional<Font> font) {
    font_ = std::move(font);
    textDidChange();
}

void TextView::setTextColor(std::optional<graphics::Color> color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(graphics::EdgeInsets inset) {
    textContainerInset_ = inset;
    setNeedsLayout();
    setNeedsDisplay();
}

graphics::Size TextView::sizeThatFits(graphics::Size size) const {
    const Font font = font_.value_or(Font::systemFontOfSize(kDefaultFontSize));
    const float padding = textContainer_->lineFragmentPadding * 2;
    // With no side insets and a padding of 5 at each end, a width of 320 leaves 310. The floor of
    // 1 matters because the default estimate takes a width of zero or less as unlimited.
    const float textWidth =
        std::max(1.0f, size.width - textContainerInset_.left - textContainerInset_.right - padding);
    float lineSpacing = 0;
    if (attributedText_ && attributedText_->length() > 0) {
        // The first character's paragraph style decides the spacing for the whole text; later
        // styles are not looked at.
        const TextAttributes first = attributedText_->attributesAtIndex(0);
        lineSpacing = first.paragraphStyle ? first.paragraphStyle->lineSpacing : 0;
    }
    // The request only refers to the text and the font, so both must live until the call returns.
    // Zero lines means no limit.
    const graphics::Size text = measureText({text_, font, textWidth, 0, lineSpacing});
    // An empty view is one line high, where the caret goes.
    const float textHeight = text_.empty() ? font.lineHeight() : text.height;
    return {size.width, textHeight + textContainerInset_.top + textContainerInset_.bottom};
}

} // namespace ui
