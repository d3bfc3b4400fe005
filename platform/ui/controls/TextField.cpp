/*
 * Keeps a text field's content, style and editing state, and places the optional views at its two
 * ends. Content and style setters ask for a redraw, while side view, mode and editing changes ask
 * for a layout. layoutSubviews then decides through shows() which side views belong in the
 * hierarchy, and the same test makes the rect methods return an empty frame for a hidden one,
 * which leaves its room to the text.
 */
#include "platform/ui/controls/TextField.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TextField> TextField::create(const graphics::Rect& frame) {
    return std::make_shared<TextField>(frame);
}

TextField::TextField(const graphics::Rect& frame) : Control(frame) {}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // Drops the attributed form, which would otherwise still hold the old characters.
    attributedText_.reset();
    setNeedsDisplay();
}

void TextField::setAttributedText(std::optional<AttributedString> text) {
    // The string is copied out before the argument is moved from below; no text at all gives an
    // empty string.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_ = std::move(placeholder);
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder) {
    placeholder_ = placeholder ? std::optional<std::string>(placeholder->string()) : std::nullopt;
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(std::optional<Font> font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(const graphics::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
}

void TextField::setLeftView(ViewPtr view) {
    // A view that also serves the right side stays, and one that has since moved to another parent
    // is left there.
    if (leftView_ && leftView_ != rightView_ && leftView_->superview().get() == this) {
        leftView_->removeFromSuperview();
    }
    leftView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(ViewPtr view) {
    if (rightView_ && rightView_ != leftView_ && rightView_->superview().get() == this) {
        rightView_->removeFromSuperview();
    }
    rightView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setEditing(bool editing) {
    // A disabled field cannot start editing but can still end it, and repeating the current state
    // sends no event.
    if (editing_ == editing || (editing && !isEnabled())) {
        return;
    }
    // Set before the event goes out, so its handlers read the new state.
    editing_ = editing;
    setNeedsLayout();
    sendActionsForControlEvents(editing ? ControlEvents::EditingDidBegin : ControlEvents::EditingDidEnd);
}

void TextField::replaceTextByUser(std::string text) {
    setText(std::move(text));
    sendActionsForControlEvents(ControlEvents::EditingChanged);
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

graphics::Rect TextField::leftViewRectForBounds(const graphics::Rect& bounds) const {
    if (!leftView_ || !shows(leftViewMode_)) {
        return {};
    }
    const graphics::Size size = leftView_->bounds().size;
    // Centred vertically: a 20 high view in bounds from 0 to 30 gets y = 15 - 10 = 5.
    return {bounds.minX(), bounds.midY() - size.height / 2, size.width, size.height};
}

graphics::Rect TextField::rightViewRectForBounds(const graphics::Rect& bounds) const {
    if (!rightView_ || !shows(rightViewMode_)) {
        return {};
    }
    const graphics::Size size = rightView_->bounds().size;
    return {bounds.maxX() - size.width, bounds.midY() - size.height / 2, size.width, size.height};
}

graphics::Rect TextField::textRectForBounds(const graphics::Rect& bounds) const {
    const float left = leftViewRectForBounds(bounds).width();
    const float right = rightViewRectForBounds(bounds).width();
    // With bounds 200 wide and side views of 30 and 20 the text starts at 30 and is 150 wide; side
    // views wider than the bounds give 0, not a negative width.
    const float width = std::max(0.0f, bounds.width() - left - right);
    return {bounds.minX() + left, bounds.minY(), width, bounds.height()};
}

void TextField::placeSideView(const ViewPtr& view, const graphics::Rect& frame) {
    if (view->superview().get() != this) {
        addSubview(view);
    }
    view->setFrame(frame);
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    const graphics::Rect area = bounds();
    // One view may serve both sides; it is shown where a mode shows it, the right side last.
    const bool leftShown = leftView_ && shows(leftViewMode_);
    const bool rightShown = rightView_ && shows(rightViewMode_);
    for (const ViewPtr& side : {leftView_, rightView_}) {
        // A shared view goes away only when neither side shows it: with the left mode Never and
        // the right Always, it stays.
        const bool shown = (side == leftView_ && leftShown) || (side == rightView_ && rightShown);
        if (side && !shown && side->superview().get() == this) {
            side->removeFromSuperview();
        }
    }
    if (leftShown) {
        placeSideView(leftView_, leftViewRectForBounds(area));
    }
    if (rightShown) {
        placeSideView(rightView_, rightViewRectForBounds(area));
    }
}

} // namespace ui
