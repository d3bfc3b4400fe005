/*
 * Each setter stores its value, then hands the field a freshly built attributed string or spacer
 * view that carries it.
 */
#include "styled/StyledTextField.h"

#include "styled/LineHeight.h"

namespace styled {

void StyledTextField::setPlaceholderColor(const graphics::Color& color) {
    placeholderColor_ = color;
    // With no placeholder there is no string to colour, so only the stored value changes.
    if (!placeholder())
        return;
    setAttributedPlaceholder(ui::AttributedString(
        *placeholder(),
        {.font = std::nullopt, .foregroundColor = placeholderColor_, .paragraphStyle = std::nullopt}));
    layoutSubviews();
}

void StyledTextField::setSidePadding(float padding) {
    sidePadding_ = padding;
    // The left slot is shared with setLeftPadding and the right one with setRightPadding, so
    // whichever setter runs last decides that side's view.
    auto view = ui::View::create({0, 0, sidePadding_, sidePadding_});
    setLeftViewMode(ui::TextFieldViewMode::Always);
    setLeftView(view);
    setRightViewMode(ui::TextFieldViewMode::Always);
    setRightView(view);
}

void StyledTextField::setLeftPadding(float padding) {
    leftPadding_ = padding;
    setLeftViewMode(ui::TextFieldViewMode::Always);
    setLeftView(ui::View::create({0, 0, leftPadding_, 0}));
}

void StyledTextField::setRightPadding(float padding) {
    rightPadding_ = padding;
    setRightViewMode(ui::TextFieldViewMode::Always);
    setRightView(ui::View::create({0, 0, rightPadding_, 0}));
}

void StyledTextField::setLineHeight(float lineHeight) {
    lineHeight_ = lineHeight;
    if (auto styled = textWithLineHeight(font(), text(), lineHeight_))
        setAttributedText(std::move(*styled));
}

} // namespace styled
