/*
 * Builds a dimming overlay with a centred box, lays out its labels and buttons by hand, and turns
 * a tap into delegate calls. A tap reports the clicked button first, then starts the dismissal,
 * and the delegate hears of that once the alert has left its window. The visible_ flag gates both
 * steps, so one showing is dismissed once. Buttons are known by their position, which stays fixed
 * because they are only ever appended.
 */
#include "platform/ui/controllers/AlertView.h"

#include "platform/ui/controllers/Window.h"

#include <algorithm>

namespace ui {

namespace {

constexpr float kBoxWidth = 270;
constexpr float kPadding = 16;
constexpr float kButtonHeight = 44;
constexpr double kFadeDuration = 0.2;
constexpr float kCornerRadius = 12;
constexpr float kSeparatorThickness = 0.5f;
constexpr float kButtonFontSize = 17;

graphics::Color separatorColor() {
    return graphics::Color::withWhite(0.8f);
}

} // namespace

std::shared_ptr<AlertView> AlertView::create(std::optional<std::string> title,
                                             std::optional<std::string> message,
                                             const std::shared_ptr<AlertViewDelegate>& delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    // The alert must already be owned by a shared_ptr here, since addButtonWithTitle calls
    // shared_from_this.
    auto alert = std::make_shared<AlertView>();
    alert->setTitle(std::move(title));
    alert->setMessage(std::move(message));
    alert->setDelegate(delegate);
    // Adding the cancel button first gives it index 0. With a cancel title and two others the
    // indexes are 0, 1 and 2; without one, the others start at 0 and the cancel index stays -1.
    if (cancelButtonTitle)
        alert->setCancelButtonIndex(alert->addButtonWithTitle(*cancelButtonTitle));
    for (const std::string& buttonTitle : otherButtonTitles)
        alert->addButtonWithTitle(buttonTitle);
    return alert;
}

AlertView::AlertView()
    : View({{0, 0}, ViewController::kScreenSize}), box_(View::create()), titleLabel_(Label::create()),
      messageLabel_(Label::create()), buttonDivider_(View::create()) {
    setBackgroundColor(graphics::Color::withWhite(0, 0.4f));
    setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    box_->setBackgroundColor(graphics::Color::withWhite(0.97f));
    box_->layer()->setCornerRadius(kCornerRadius);
    // Buttons reach the box's edges, so clipping keeps their square corners inside its rounded
    // ones.
    box_->setClipsToBounds(true);
    buttonDivider_->setBackgroundColor(separatorColor());
    buttonDivider_->setHidden(true);
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_->setFont(Font::systemFontOfSize(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    // The box is already a finished, shared object, so it can take subviews although the alert
    // itself cannot yet.
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    box_->addSubview(buttonDivider_);
}

// Safe to repeat: both addButtonWithTitle and show call it, the latter for an alert that has no
// buttons.
void AlertView::attachBox() {
    // A view cannot take subviews while it is being made, so the box joins on first use.
    if (box_->superview().get() != this)
        addSubview(box_);
}

std::shared_ptr<AlertView> AlertView::self() {
    return std::static_pointer_cast<AlertView>(shared_from_this());
}

void AlertView::setTitle(std::optional<std::string> title) {
    titleLabel_->setText(std::move(title));
    setNeedsLayout();
}

void AlertView::setMessage(std::optional<std::string> message) {
    messageLabel_->setText(std::move(message));
    setNeedsLayout();
}

std::int64_t AlertView::addButtonWithTitle(const std::string& title) {
    const auto index = static_cast<std::int64_t>(buttons_.size());
    auto button = Button::buttonWithType(ButtonType::System);
    button->setTitle(title, ControlState::Normal);
    // The alert owns the button and the button owns this action; a strong capture would form a
    // cycle and neither would be freed.
    std::weak_ptr<AlertView> weakSelf = self();
    button->addAction(
        [weakSelf, index](const ControlPtr&) {
            if (auto alert = weakSelf.lock())
                alert->buttonTapped(index);
        },
        ControlEvents::TouchUpInside);
    buttons_.push_back(button);
    auto separator = View::create();
    separator->setBackgroundColor(separatorColor());
    // Kept parallel to buttons_: layoutSubviews uses one index for both, so each button needs
    // exactly one separator.
    buttonSeparators_.push_back(separator);
    attachBox();
    box_->addSubview(button);
    box_->addSubview(separator);
    setNeedsLayout();
    return index;
}

std::optional<std::string> AlertView::buttonTitleAtIndex(std::int64_t index) const {
    auto button = buttonAtIndex(index);
    return button ? button->titleForState(ControlState::Normal) : std::nullopt;
}

std::shared_ptr<Button> AlertView::buttonAtIndex(std::int64_t index) const {
    if (index < 0 || index >= numberOfButtons())
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void AlertView::show() {
    auto window = Window::keyWindow();
    if (!window || visible_)
        return;
    attachBox();
    setFrame(window->bounds());
    // An animated dismissal leaves the alpha at 0; without this reset an alert shown again would
    // be invisible.
    setAlpha(1);
    window->addSubview(self());
    visible_ = true;
    setNeedsLayout();
    layoutIfNeeded();
}

void AlertView::buttonTapped(std::int64_t index) {
    // Taps that arrive during the fade stop here, because dismissal clears visible_ before the
    // animation starts.
    if (!visible_)
        return;
    // The delegate may drop the last outside reference or take the alert off its window, yet
    // members are still used after the callback. If the delegate dismisses the alert itself, the
    // call below returns at once and the delegate's own index is the one reported.
    auto keepAlive = self();
    if (auto delegate = delegate_.lock())
        delegate->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(std::int64_t buttonIndex, bool animated) {
    if (!visible_)
        return;
    visible_ = false;
    std::weak_ptr<AlertView> weakSelf = self();
    auto finish = [weakSelf, buttonIndex] {
        // The locked pointer keeps the alert alive past removeFromSuperview, which may release the
        // window's reference, so the delegate still receives a valid object.
        auto alert = weakSelf.lock();
        if (!alert)
            return;
        alert->removeFromSuperview();
        if (auto delegate = alert->delegate_.lock())
            delegate->alertViewDidDismissWithButtonIndex(*alert, buttonIndex);
    };
    // Without animation the delegate is told before this method returns; with it, when the fade
    // completes.
    if (!animated) {
        finish();
        return;
    }
    // The window holds the alert until the fade has ended.
    View::animateWithDuration(
        kFadeDuration, [alert = self()] { alert->setAlpha(0); }, [finish](bool) { finish(); });
}

// Walks y down the box, then uses the total as its height. With a title 20 high and a message 32
// high, the title sits at 16, the message at 44, and the buttons at 92. Two buttons share one row,
// so the box is 136 high and, in a 320 by 480 window, starts at (25, 172). Three buttons stack to
// a height of 224.
void AlertView::layoutSubviews() {
    const graphics::Rect bounds = this->bounds();
    const float innerWidth = kBoxWidth - 2 * kPadding;
    float y = kPadding;
    for (const auto& label : {titleLabel_, messageLabel_}) {
        if (!label->text() || label->text()->empty()) {
            // An empty label collapses to zero height and adds no gap, so the next item moves up
            // into its place.
            label->setFrame({kPadding, y, innerWidth, 0});
            continue;
        }
        const graphics::Size size = label->sizeThatFits({innerWidth, 0});
        label->setFrame({kPadding, y, innerWidth, size.height});
        y += size.height + kPadding / 2;
    }
    y += kPadding / 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The font is chosen at layout because create sets the cancel index after the button was
        // added. An index of -1 matches none, so no title is bold.
        const bool cancel = static_cast<std::int64_t>(i) == cancelButtonIndex_;
        buttons_[i]->titleLabel()->setFont(cancel ? Font::boldSystemFontOfSize(kButtonFontSize)
                                                  : Font::systemFontOfSize(kButtonFontSize));
    }
    // Two buttons share a row; more are stacked.
    buttonDivider_->setHidden(buttons_.size() != 2);
    if (buttons_.size() == 2) {
        buttonDivider_->setFrame({kBoxWidth / 2, y, kSeparatorThickness, kButtonHeight});
        buttons_[0]->setFrame({0, y, kBoxWidth / 2, kButtonHeight});
        buttons_[1]->setFrame({kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight});
        y += kButtonHeight;
    } else {
        for (const auto& button : buttons_) {
            button->setFrame({0, y, kBoxWidth, kButtonHeight});
            y += kButtonHeight;
        }
    }
    // Runs after the buttons are placed, since each line copies its button's top edge and width:
    // two half-width lines for a shared row, full-width ones for a stack.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const graphics::Rect frame = buttons_[i]->frame();
        buttonSeparators_[i]->setFrame({frame.minX(), frame.minY(), frame.width(), kSeparatorThickness});
    }
    // With neither text nor buttons y is only 24, so the box keeps the height of one button.
    const float height = std::max(y, kButtonHeight);
    box_->setFrame(
        {(bounds.size.width - kBoxWidth) / 2, (bounds.size.height - height) / 2, kBoxWidth, height});
}

} // namespace ui
