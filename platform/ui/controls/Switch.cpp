/*
 * Keeps an on/off flag and shows it as a round knob that slides over the view's own background,
 * which serves as the track. The setters and toggleFromInput lead to updateAppearance, which works
 * out the knob's frame and both colours from the flag. The knob is made on first use, by
 * thumbView() or by the first appearance update.
 */
#include "platform/ui/controls/Switch.h"

namespace ui {

namespace {

using graphics::Color;

constexpr float kThumbInset = 2;

Color defaultOnTint() {
    return Color::withRGBA(0.3f, 0.85f, 0.39f);
}

Color offTint() {
    return Color::withWhite(0.9f);
}

} // namespace

std::shared_ptr<Switch> Switch::create(const graphics::Rect& frame) {
    return std::make_shared<Switch>(frame);
}

// A switch has one size whatever frame it is given.
Switch::Switch(const graphics::Rect& frame) : Control({frame.origin, kSize}) {
    layer()->setCornerRadius(kSize.height / 2);
}

void Switch::setOn(bool on, bool animated) {
    if (on_ == on)
        return;
    on_ = on;
    updateAppearance(animated);
}

void Switch::setOnTintColor(std::optional<Color> color) {
    onTintColor_ = color;
    updateAppearance(false);
}

void Switch::setThumbTintColor(std::optional<Color> color) {
    thumbTintColor_ = color;
    updateAppearance(false);
}

void Switch::toggleFromInput() {
    if (!isEnabled())
        return;
    // The flag is flipped before the action is sent, so handlers read the new state from isOn().
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

std::shared_ptr<View> Switch::thumbView() {
    if (!thumbView_) {
        thumbView_ = View::create(thumbFrame());
        // A round knob lifted a little off the track.
        const graphics::LayerPtr& knob = thumbView_->layer();
        knob->setCornerRadius(thumbFrame().height() / 2);
        knob->setShadowColor(Color::black());
        knob->setShadowOpacity(0.3f);
        knob->setShadowRadius(2);
        knob->setShadowOffset({0, 1});
        addSubview(thumbView_);
        // thumbView_ is set by now, so this call applies the colours instead of coming back here
        // to make the knob.
        updateAppearance(false);
    }
    return thumbView_;
}

graphics::Rect Switch::thumbFrame() const {
    const graphics::Rect area = bounds();
    // At the standard 51 by 31 the knob is 27 wide, with its left edge at 2 when off and at 51 - 2
    // - 27 = 22 when on.
    const float side = area.height() - 2 * kThumbInset;
    const float x = on_ ? area.width() - kThumbInset - side : kThumbInset;
    return {x, kThumbInset, side, side};
}

void Switch::updateAppearance(bool animated) {
    if (!thumbView_) {
        // Making the knob applies the current state without animation, so a change that comes
        // before the knob exists appears at once even if animated is true.
        thumbView();
        return;
    }
    const std::shared_ptr<View> thumb = thumbView_;
    const graphics::Rect frame = thumbFrame();
    const Color track = on_ ? onTintColor_.value_or(defaultOnTint()) : offTint();
    thumb->setBackgroundColor(thumbTintColor_.value_or(Color::white()));
    auto apply = [this, thumb, frame, track] {
        thumb->setFrame(frame);
        setBackgroundColor(track);
    };
    // The closure runs at once, inside the call.
    if (animated)
        View::animateWithDuration(kToggleDuration, apply);
    else
        apply();
}

void Switch::layoutSubviews() {
    if (thumbView_)
        thumbView_->setFrame(thumbFrame());
}

graphics::Size Switch::sizeThatFits(graphics::Size) const {
    return kSize;
}

} // namespace ui
