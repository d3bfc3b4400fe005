/*
 * Scrolls content by moving the origin of the view's bounds. Drags, wheel steps, animations and
 * momentum all end in applyContentOffset, which moves the bounds, lays out the accessory and then
 * tells the delegate. A drag runs through beginDrag, dragTo and endDrag, and endDrag chooses
 * between settling back inside the limits and coasting on. Both of these run as display link
 * tickers behind the single handle scrollAnimation_, so starting one replaces the other and
 * resetting the handle stops it.
 */
#include "platform/ui/views/ScrollView.h"

#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/DisplayLink.h"
#include "platform/ui/views/ScrollViewAccessory.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

using graphics::Point;

// How much of a pull past the edge shows: the classic rubber band, stiffening towards `dimension`.
constexpr float kRubberBandCoefficient = 0.55f;
// Momentum decays by this factor every millisecond, as the platform's normal deceleration does.
constexpr double kDecelerationRate = 0.998;
// Below this speed (points per second) momentum stops.
constexpr double kMinimumSpeed = 5;

// Maps a pull of any length to less than `dimension`: with a dimension of 500, a pull of 100 shows
// 500 * (1 - 1 / 1.11), about 49.5. The early return keeps a view without size from dividing by
// zero.
float rubberBand(float overshoot, float dimension) {
    if (dimension <= 0)
        return 0;
    return (1 - 1 / (overshoot * kRubberBandCoefficient / dimension + 1)) * dimension;
}

float rubberBandAxis(float unlimited, float minimum, float maximum, float dimension) {
    if (unlimited < minimum)
        return minimum - rubberBand(minimum - unlimited, dimension);
    if (unlimited > maximum)
        return maximum + rubberBand(unlimited - maximum, dimension);
    return unlimited;
}

// Cubic curve, fast at first and slow at the end: half the time covers 1 - 0.125 = 0.875 of the
// way.
double easeOut(double progress) {
    const double remaining = 1 - progress;
    return 1 - remaining * remaining * remaining;
}

} // namespace

void ScrollViewDelegate::scrollViewDidScroll(ScrollView&) {}
void ScrollViewDelegate::scrollViewWillBeginDragging(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndDragging(ScrollView&, bool) {}

std::shared_ptr<ScrollView> ScrollView::create(const graphics::Rect& frame) {
    return std::make_shared<ScrollView>(frame);
}

ScrollView::ScrollView(const graphics::Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentOffset(Point offset) {
    // Stops any running scroll first, since its next step would overwrite this offset.
    stopScrollAnimation();
    applyContentOffset(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    animateOffset(offset, kSettleDuration);
}

void ScrollView::setContentSize(graphics::Size size) {
    contentSize_ = size;
}

void ScrollView::setContentInset(graphics::EdgeInsets insets) {
    contentInset_ = insets;
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (!enabled)
        dragging_ = false;
}

Point ScrollView::minimumContentOffset() const {
    // A top inset of 64 lets the content rest at -64, leaving that space free above it.
    return {-contentInset_.left, -contentInset_.top};
}

// Never below the minimum on either axis, which std::clamp in clampedOffset relies on. Content 300
// high in a view 500 high, without insets, would give -200 and so gets 0: it has a single resting
// place.
Point ScrollView::maximumContentOffset() const {
    const Point minimum = minimumContentOffset();
    const graphics::Size size = bounds().size;
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clampedOffset(Point offset) const {
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

Point ScrollView::rubberBandedOffset(Point unlimited) const {
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    const graphics::Size size = bounds().size;
    // Content no wider than the view does not move sideways; vertically a list always gives, so that
    // even a short list can be pulled down.
    const float x = maximum.x > minimum.x ? rubberBandAxis(unlimited.x, minimum.x, maximum.x, size.width)
                                          : contentOffset().x;
    return {x, rubberBandAxis(unlimited.y, minimum.y, maximum.y, size.height)};
}

void ScrollView::applyContentOffset(Point offset) {
    // An unchanged offset ends here, so neither the accessory nor the delegate hears of it.
    if (offset == contentOffset())
        return;
    graphics::Rect shown = bounds();
    shown.origin = offset;
    // Each step sets its position at once; the tickers supply the motion, and a view animation on
    // top would lag behind them.
    performWithoutAnimation([&] { setBounds(shown); });
    contentOffsetDidChange();
    if (std::shared_ptr<ScrollViewDelegate> listener = delegate())
        listener->scrollViewDidScroll(*this);
}

void ScrollView::contentOffsetDidChange() {
    layoutAccessory();
}

void ScrollView::draggingWillBegin() {}

void ScrollView::stopScrollAnimation() {
    scrollAnimation_.reset();
}

void ScrollView::animateOffset(Point target, double duration) {
    const Point from = contentOffset();
    const double start = graphics::MediaClock::now();
    std::weak_ptr<ScrollView> weakSelf = std::static_pointer_cast<ScrollView>(shared_from_this());
    // Each step is computed from the captured start and target, so a late step lands where it
    // should at that time. The weak pointer keeps the handle, which the view owns, from keeping
    // the view alive.
    scrollAnimation_ = DisplayLink::shared().addTicker([weakSelf, from, target, start, duration](double now) {
        std::shared_ptr<ScrollView> self = weakSelf.lock();
        if (!self)
            return false;
        // A duration of zero or less goes to the target on the first step.
        const double progress = duration > 0 ? std::clamp((now - start) / duration, 0.0, 1.0) : 1.0;
        const auto eased = static_cast<float>(easeOut(progress));
        self->applyContentOffset(
            {from.x + (target.x - from.x) * eased, from.y + (target.y - from.y) * eased});
        if (progress < 1)
            return true;
        // Drops the handle to the ticker now running; the display link holds its own reference
        // until the call returns.
        self->scrollAnimation_.reset();
        return false;
    });
}

void ScrollView::decelerate(Point velocity) {
    // The content follows the finger, so the offset moves the other way.
    const Point from = contentOffset();
    const double start = graphics::MediaClock::now();
    // Turns the factor per millisecond into a rate per second: ln(0.998) * 1000 is about -2.0.
    const double logRate = std::log(kDecelerationRate) * 1000;
    const Point offsetVelocity{-velocity.x, -velocity.y};
    std::weak_ptr<ScrollView> weakSelf = std::static_pointer_cast<ScrollView>(shared_from_this());
    scrollAnimation_ =
        DisplayLink::shared().addTicker([weakSelf, from, start, logRate, offsetVelocity](double now) {
            std::shared_ptr<ScrollView> self = weakSelf.lock();
            if (!self)
                return false;
            const double elapsed = std::max(0.0, now - start);
            const double decay = std::exp(logRate * elapsed);
            // The integral of the decaying speed from the start until now, for a starting speed of
            // 1. It approaches 1 / 2.0, so a release at 1000 points per second coasts about 500
            // points in all.
            const double travelled = (decay - 1) / logRate;
            const Point unlimited{from.x + static_cast<float>(offsetVelocity.x * travelled),
                                  from.y + static_cast<float>(offsetVelocity.y * travelled)};
            // Differs from `unlimited` as soon as either axis passes its limit, and that ends the
            // momentum on both axes.
            const Point reached = self->clampedOffset(unlimited);
            self->applyContentOffset(reached);
            const double speed = std::hypot(offsetVelocity.x, offsetVelocity.y) * decay;
            // Momentum ends at an edge rather than bouncing off it.
            if (speed >= kMinimumSpeed && reached == unlimited)
                return true;
            self->scrollAnimation_.reset();
            return false;
        });
}

void ScrollView::beginDrag(Point point) {
    if (!scrollEnabled_)
        return;
    // Stopped before the offset is recorded, so touching moving content catches it where it is.
    stopScrollAnimation();
    dragging_ = true;
    dragStartPoint_ = point;
    dragStartOffset_ = contentOffset();
    draggingWillBegin();
    if (std::shared_ptr<ScrollViewDelegate> listener = delegate())
        listener->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTo(Point point) {
    if (!dragging_)
        return;
    // Measured from where the drag began, not from the last position, so the rubber band is
    // applied once to the whole pull rather than again to an offset already reduced.
    const Point unlimited{dragStartOffset_.x - (point.x - dragStartPoint_.x),
                          dragStartOffset_.y - (point.y - dragStartPoint_.y)};
    Point offset = bounces_ ? rubberBandedOffset(unlimited) : clampedOffset(unlimited);
    // Needed when bouncing is off: clamping would move x to its minimum, whereas content that
    // cannot scroll sideways keeps its x.
    if (maximumContentOffset().x <= minimumContentOffset().x)
        offset.x = contentOffset().x;
    applyContentOffset(offset);
}

void ScrollView::endDrag(Point velocity) {
    if (!dragging_)
        return;
    dragging_ = false;
    // An accessory (a refresh control) may open space at the top, which changes where the content settles.
    if (std::shared_ptr<ScrollViewAccessory> held = accessory())
        held->scrollViewDidEndDragging(*this);
    // Read only after the accessory has run, so that both the offset and its limits include what
    // it changed.
    const Point offset = contentOffset();
    const Point settled = clampedOffset(offset);
    // Past an edge the content settles back and the release velocity is ignored; only a release
    // within the limits can coast.
    if (!(settled == offset))
        animateOffset(settled, kSettleDuration);
    else if (std::hypot(velocity.x, velocity.y) >= kMinimumSpeed)
        decelerate(velocity);
    // Told last, so the flag is read after any settling or momentum has been started.
    if (std::shared_ptr<ScrollViewDelegate> listener = delegate())
        listener->scrollViewDidEndDragging(*this, isDecelerating());
}

void ScrollView::scrollByWheel(Point delta) {
    // The wheel has no effect during a drag, whose next move would set the offset from its own
    // start anyway.
    if (!scrollEnabled_ || dragging_)
        return;
    stopScrollAnimation();
    const Point offset = contentOffset();
    // Clamped without a rubber band, because a wheel step has no release after which the content
    // could settle.
    applyContentOffset(clampedOffset({offset.x + delta.x, offset.y + delta.y}));
}

std::shared_ptr<ScrollViewAccessory> ScrollView::accessory() const {
    // The first matching subview wins, and it is looked up on each call, so adding or removing an
    // accessory needs no registration here.
    for (const ViewPtr& subview : subviews()) {
        if (auto held = std::dynamic_pointer_cast<ScrollViewAccessory>(subview))
            return held;
    }
    return nullptr;
}

void ScrollView::layoutAccessory() {
    if (std::shared_ptr<ScrollViewAccessory> held = accessory())
        held->layoutInScrollView(*this);
}

void ScrollView::layoutSubviews() {
    layoutAccessory();
}

} // namespace ui
