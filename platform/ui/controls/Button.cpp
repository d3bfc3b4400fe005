/*
 * Holds titles, colours, images and background images in maps keyed by state bits and shows those
 * that fit the control's current state. Setters and state changes both end in updateContent, which
 * copies the current values into the label, the image view and the layer and then asks for layout.
 * layoutSubviews places the two subviews from the current image's size and the label's measured
 * text. The label and image view are made on demand, once a value is set or a caller asks for
 * them.
 */
#include "platform/ui/controls/Button.h"

#include <algorithm>

namespace ui {

namespace {
// The tint of a system button's title.
const graphics::Color kSystemTint = graphics::Color::withRGBA(0, 122.0f / 255, 1);
} // namespace

std::shared_ptr<Button> Button::create(const graphics::Rect& frame) {
    return std::make_shared<Button>(frame);
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) {
    return std::make_shared<Button>(type, graphics::Rect{});
}

Button::Button(const graphics::Rect& frame) : Button(ButtonType::Custom, frame) {}

Button::Button(ButtonType type, const graphics::Rect& frame) : Control(frame), buttonType_(type) {}

// The whole bit set is the key, not its single bits. With values for Normal (0) and Highlighted
// (1), a highlighted and selected button looks for 1 | 4 = 5, finds nothing and takes the Normal
// value. The result points into the map, so it must not be kept past a change to that entry.
template <typename T> const T* Button::lookUp(const std::map<unsigned, T>& values, unsigned state) {
    auto found = values.find(state);
    if (found == values.end()) {
        found = values.find(ControlState::Normal);
    }
    return found == values.end() ? nullptr : &found->second;
}

// No title erases the entry, so the state shows the Normal title again; an empty string is stored
// and blanks the title for that state.
void Button::setTitle(std::optional<std::string> title, unsigned state) {
    if (title) {
        titles_[state] = std::move(*title);
    } else {
        titles_.erase(state);
    }
    updateContent();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    const std::string* title = lookUp(titles_, state);
    return title ? std::optional<std::string>(*title) : std::nullopt;
}

void Button::setTitleColor(std::optional<graphics::Color> color, unsigned state) {
    if (color) {
        titleColors_[state] = *color;
    } else {
        titleColors_.erase(state);
    }
    updateContent();
}

graphics::Color Button::titleColorForState(unsigned state) const {
    if (const graphics::Color* color = lookUp(titleColors_, state)) {
        return *color;
    }
    // Reached only when neither the state nor Normal has a colour. The Disabled bit is tested
    // alone, so disabled and selected (2 | 4 = 6) is grey too.
    if (buttonType_ == ButtonType::System) {
        return (state & ControlState::Disabled) ? graphics::Color::withWhite(0.5f, 0.5f) : kSystemTint;
    }
    return graphics::Color::white();
}

void Button::setImage(graphics::ImagePtr image, unsigned state) {
    if (image) {
        images_[state] = std::move(image);
    } else {
        images_.erase(state);
    }
    updateContent();
}

graphics::ImagePtr Button::imageForState(unsigned state) const {
    const graphics::ImagePtr* image = lookUp(images_, state);
    return image ? *image : nullptr;
}

void Button::setBackgroundImage(graphics::ImagePtr image, unsigned state) {
    if (image) {
        backgroundImages_[state] = std::move(image);
    } else {
        backgroundImages_.erase(state);
    }
    updateContent();
}

graphics::ImagePtr Button::backgroundImageForState(unsigned state) const {
    const graphics::ImagePtr* image = lookUp(backgroundImages_, state);
    return image ? *image : nullptr;
}

// Text and colour are filled in here because a caller may ask for the label between updates. Later
// updates touch only those two, so a font set on the returned label stays.
std::shared_ptr<Label> Button::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = Label::create();
        titleLabel_->setFont(Font::systemFontOfSize(15));
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setText(currentTitle());
        titleLabel_->setTextColor(currentTitleColor());
        addSubview(titleLabel_);
    }
    return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        imageView_->setImage(currentImage());
        addSubview(imageView_);
    }
    return imageView_;
}

void Button::setContentEdgeInsets(graphics::EdgeInsets insets) {
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange() {
    Control::stateDidChange();
    updateContent();
}

void Button::updateContent() {
    // A label that exists is updated even when the map is empty, so removing the last title also
    // clears the shown text.
    if (titleLabel_ || !titles_.empty()) {
        const std::shared_ptr<Label> label = titleLabel();
        label->setText(currentTitle());
        label->setTextColor(currentTitleColor());
    }
    if (imageView_ || !images_.empty()) {
        imageView()->setImage(currentImage());
    }
    layer()->setContents(currentBackgroundImage());
    setNeedsLayout();
}

// A missing or empty title measures zero, which lets layout centre the image alone.
graphics::Size Button::titleSize() const {
    if (!titleLabel_ || !titleLabel_->text() || titleLabel_->text()->empty()) {
        return {0, 0};
    }
    return titleLabel_->sizeThatFits({0, 0});
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    const graphics::Rect content = bounds().insetBy(contentEdgeInsets_);
    if (content.isNull()) {
        return;
    }
    const graphics::ImagePtr image = currentImage();
    const graphics::Size imageSize = image ? image->size() : graphics::Size{};
    graphics::Size title = titleSize();
    // The image keeps its width and the title gives way. In a content width of 100, a 30 wide
    // image and a 90 wide title leave min(90, 70) = 70 for the title, and the pair starts at the
    // content's left edge.
    title.width = std::min(title.width, std::max(0.0f, content.width() - imageSize.width));
    const float left = content.midX() - (imageSize.width + title.width) / 2;
    if (imageView_) {
        imageView_->setFrame(
            {left, content.midY() - imageSize.height / 2, imageSize.width, imageSize.height});
    }
    if (titleLabel_) {
        titleLabel_->setFrame(
            {left + imageSize.width, content.midY() - title.height / 2, title.width, title.height});
    }
}

// The proposed size is ignored. A 20 by 20 image, a 50 by 18 title and insets of 5 give 20 + 50 +
// 10 = 80 wide and 20 + 10 = 30 high.
graphics::Size Button::sizeThatFits(graphics::Size) const {
    const graphics::ImagePtr image = currentImage();
    const graphics::Size imageSize = image ? image->size() : graphics::Size{};
    const graphics::Size title = titleSize();
    return {imageSize.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
            std::max(imageSize.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

} // namespace ui
