/*
 * Maps a value between two limits to a thumb position along a track, and maps drags back to
 * values. Value and limit changes only mark the layout as due; layoutSubviews then derives the
 * thumb and both track frames from the stored numbers. A drag runs through beginTrackingAt,
 * continueTrackingAt and endTracking, and the latter two send ValueChanged. The subviews are made
 * by the first layout or by thumbView(), so colours and images set earlier are just stored until
 * then.
 */
#include "platform/ui/controls/Slider.h"

#include <algorithm>

namespace ui {

namespace {

using graphics::Color;

constexpr float kTrackThickness = 2;
constexpr float kDefaultHeight = 31;

Color defaultMinimumTrackColor() {
    return Color::withRGBA(0, 0.48f, 1);
}

Color defaultMaximumTrackColor() {
    return Color::withWhite(0.72f);
}

} // namespace

std::shared_ptr<Slider> Slider::create(const graphics::Rect& frame) {
    return std::make_shared<Slider>(frame);
}

Slider::Slider(const graphics::Rect& frame) : Control(frame) {}

// std::clamp needs the minimum not to exceed the maximum, which both limit setters ensure before
// they call this.
float Slider::clamped(float value) const {
    return std::clamp(value, minimumValue_, maximumValue_);
}

void Slider::setValue(float value, bool animated) {
    const float target = clamped(value);
    if (target == value_)
        return;
    value_ = target;
    // Marks the layout as due first, so that layoutIfNeeded in the closure below has a frame
    // change to make.
    setNeedsLayout();
    // The closure runs at once; the thumb's frame change inside it is what animates.
    if (animated)
        View::animateWithDuration(kValueAnimationDuration, [this] { layoutIfNeeded(); });
}

void Slider::setMinimumValue(float minimum) {
    minimumValue_ = minimum;
    // The maximum moves before the value is clamped. With limits 0 to 1, a minimum of 5 gives
    // limits 5 to 5 and a value of 5.
    maximumValue_ = std::max(maximumValue_, minimum);
    value_ = clamped(value_);
    setNeedsLayout();
}

void Slider::setMaximumValue(float maximum) {
    maximumValue_ = maximum;
    // The mirror case: with limits 0 to 1, a maximum of -2 gives limits -2 to -2 and a value of
    // -2.
    minimumValue_ = std::min(minimumValue_, maximum);
    value_ = clamped(value_);
    setNeedsLayout();
}

void Slider::setThumbImage(graphics::ImagePtr image, unsigned state) {
    // A null image removes the state's entry, so that the lookup falls back to the Normal image
    // again.
    if (image)
        thumbImages_[state] = std::move(image);
    else
        thumbImages_.erase(state);
    updateAppearance();
}

graphics::ImagePtr Slider::thumbImageForState(unsigned state) const {
    if (auto own = thumbImages_.find(state); own != thumbImages_.end())
        return own->second;
    if (auto normal = thumbImages_.find(ControlState::Normal); normal != thumbImages_.end())
        return normal->second;
    return nullptr;
}

void Slider::setMinimumTrackTintColor(std::optional<Color> color) {
    minimumTrackTintColor_ = color;
    updateAppearance();
}

void Slider::setMaximumTrackTintColor(std::optional<Color> color) {
    maximumTrackTintColor_ = color;
    updateAppearance();
}

std::shared_ptr<ImageView> Slider::thumbView() {
    makeSubviewsIfNeeded();
    return thumbView_;
}

void Slider::makeSubviewsIfNeeded() {
    // The three subviews are made together, so the thumb alone tells whether they exist.
    if (thumbView_)
        return;
    minimumTrackView_ = View::create();
    maximumTrackView_ = View::create();
    minimumTrackView_->layer()->setCornerRadius(kTrackThickness / 2);
    maximumTrackView_->layer()->setCornerRadius(kTrackThickness / 2);
    thumbView_ = ImageView::create();
    // The thumb is added last so that it lies above both tracks.
    addSubview(maximumTrackView_);
    addSubview(minimumTrackView_);
    addSubview(thumbView_);
    updateAppearance();
    setNeedsLayout();
}

void Slider::updateAppearance() {
    if (!thumbView_)
        return;
    minimumTrackView_->setBackgroundColor(minimumTrackTintColor_.value_or(defaultMinimumTrackColor()));
    maximumTrackView_->setBackgroundColor(maximumTrackTintColor_.value_or(defaultMaximumTrackColor()));
    const graphics::ImagePtr image = currentThumbImage();
    thumbView_->setImage(image);
    // Without an image the thumb is a plain white disc.
    thumbView_->setBackgroundColor(image ? std::nullopt : std::optional<Color>(Color::white()));
    thumbView_->layer()->setCornerRadius(image ? 0 : kDefaultThumbSize / 2);
    // A different image can change the thumb's size, and with it the track length and all three
    // frames.
    setNeedsLayout();
}

// The new state may have its own thumb image, for example while highlighted during a drag.
void Slider::stateDidChange() {
    Control::stateDidChange();
    updateAppearance();
}

graphics::Size Slider::thumbSize() const {
    const graphics::ImagePtr image = currentThumbImage();
    return image ? image->size() : graphics::Size{kDefaultThumbSize, kDefaultThumbSize};
}

// The distance the thumb's left edge can travel: 172 for a slider 200 wide with the default thumb
// of 28. It is 0 when the thumb is wider than the slider.
float Slider::trackLength() const {
    return std::max(0.0f, bounds().width() - thumbSize().width);
}

void Slider::layoutSubviews() {
    makeSubviewsIfNeeded();
    const graphics::Rect area = bounds();
    const graphics::Size thumb = thumbSize();
    const float range = maximumValue_ - minimumValue_;
    // Equal limits would divide by zero; the thumb then rests at the left end.
    const float fraction = range > 0 ? (value_ - minimumValue_) / range : 0;
    const float thumbX = trackLength() * fraction;
    const float midY = area.height() / 2;
    thumbView_->setFrame({thumbX, midY - thumb.height / 2, thumb.width, thumb.height});
    // The two tracks meet under the thumb's centre. At width 200 with the default thumb, a value
    // halfway between the limits gives thumbX 86 and a centre of 100.
    const float thumbCentre = thumbX + thumb.width / 2;
    minimumTrackView_->setFrame({0, midY - kTrackThickness / 2, thumbCentre, kTrackThickness});
    maximumTrackView_->setFrame({thumbCentre, midY - kTrackThickness / 2,
                                 std::max(0.0f, area.width() - thumbCentre), kTrackThickness});
}

graphics::Size Slider::sizeThatFits(graphics::Size size) const {
    return {size.width, std::max(kDefaultHeight, thumbSize().height)};
}

bool Slider::beginTrackingAt(graphics::Point point) {
    if (!isEnabled() || !isUserInteractionEnabled() || !pointInside(point))
        return false;
    tracking_ = true;
    trackingStartPoint_ = point;
    // Each move is measured from this start, not from the previous move, so a drag that overshoots
    // an end has to come back the same distance before the value changes.
    trackingStartValue_ = value_;
    setHighlighted(true);
    return true;
}

void Slider::continueTrackingAt(graphics::Point point) {
    if (!tracking_)
        return;
    const float length = trackLength();
    if (length <= 0)
        return;
    // On a track length of 172 with limits 0 to 1, a drag of 43 to the right adds 0.25 to the
    // starting value.
    const float moved = (point.x - trackingStartPoint_.x) / length * (maximumValue_ - minimumValue_);
    const float before = value_;
    setValue(trackingStartValue_ + moved);
    // setValue clamps, so dragging on past an end leaves the value unchanged and sends nothing.
    if (continuous_ && value_ != before)
        sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void Slider::endTracking() {
    if (!tracking_)
        return;
    // Cleared before the action below, so its handler already sees isTracking() as false.
    tracking_ = false;
    setHighlighted(false);
    // A drag that ends on the value it started from sends nothing.
    if (!continuous_ && value_ != trackingStartValue_)
        sendActionsForControlEvents(ControlEvents::ValueChanged);
}

} // namespace ui
