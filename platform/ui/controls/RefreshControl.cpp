/*
 * Runs the pull-to-refresh cycle by adding to the top content inset of the enclosing scroll view
 * and later taking that amount away. A refresh starts from beginRefreshing or from a drag that
 * ends far enough past the top; both open the space through openSpace, but only the drag sends
 * ValueChanged. The label and the spinner are created on demand, and layout skips whichever does
 * not exist yet.
 */
#include "platform/ui/controls/RefreshControl.h"

#include "platform/ui/views/ScrollView.h"

#include <algorithm>

namespace ui {

namespace {

constexpr float kTitleHeight = 20;
constexpr float kTitleBottomMargin = 6;
constexpr float kSpinnerTopMargin = 10;

} // namespace

std::shared_ptr<RefreshControl> RefreshControl::create() {
    return std::make_shared<RefreshControl>();
}

// The origin of -60 puts the bottom edge at the content's top; the width of 320 holds until
// layoutInScrollView sets the real one.
RefreshControl::RefreshControl() : Control({0, -kHeight, 320, kHeight}) {}

void RefreshControl::setAttributedTitle(std::optional<AttributedString> title) {
    attributedTitle_ = std::move(title);
    titleLabel()->setAttributedText(attributedTitle_);
}

void RefreshControl::setTintColor(const graphics::Color& color) {
    tintColor_ = color;
    if (titleLabel_)
        titleLabel_->setTextColor(color);
    if (spinner_)
        spinner_->setColor(color);
}

std::shared_ptr<Label> RefreshControl::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = Label::create();
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setTextColor(tintColor_);
        addSubview(titleLabel_);
        setNeedsLayout();
    }
    return titleLabel_;
}

std::shared_ptr<ActivityIndicatorView> RefreshControl::spinner() {
    if (!spinner_) {
        spinner_ = ActivityIndicatorView::create();
        spinner_->setColor(tintColor_);
        addSubview(spinner_);
        if (refreshing_)
            spinner_->startAnimating();
        setNeedsLayout();
    }
    return spinner_;
}

std::shared_ptr<ScrollView> RefreshControl::scrollView() const {
    return std::dynamic_pointer_cast<ScrollView>(superview());
}

void RefreshControl::openSpace(ScrollView& scrollView) {
    graphics::EdgeInsets insets = scrollView.contentInset();
    insets.top += kHeight;
    openedInset_ = kHeight;
    scrollView.setContentInset(insets);
}

void RefreshControl::beginRefreshing() {
    if (refreshing_)
        return;
    refreshing_ = true;
    spinner()->startAnimating();
    const std::shared_ptr<ScrollView> holder = scrollView();
    if (!holder)
        return;
    // Has to be read before openSpace, which changes the top inset and with it the limit compared
    // here.
    const bool restingAtTop = holder->contentOffset().y <= holder->minimumContentOffset().y;
    openSpace(*holder);
    // Content scrolled further down stays where it is, and a drag in progress is not overridden.
    if (restingAtTop && !holder->isDragging())
        holder->setContentOffset({holder->contentOffset().x, holder->minimumContentOffset().y}, true);
}

void RefreshControl::endRefreshing() {
    if (!refreshing_)
        return;
    refreshing_ = false;
    if (spinner_)
        spinner_->stopAnimating();
    const std::shared_ptr<ScrollView> holder = scrollView();
    // The recorded inset is 0 when refreshing began outside a scroll view, so there is no space to
    // close.
    if (!holder || openedInset_ == 0)
        return;
    graphics::EdgeInsets insets = holder->contentInset();
    // Subtracts from the current inset instead of restoring a saved one, so changes made meanwhile
    // survive: 20 opened to 80 and then set to 90 ends at 30.
    insets.top -= openedInset_;
    openedInset_ = 0;
    holder->setContentInset(insets);
    const graphics::Point offset = holder->contentOffset();
    const float top = holder->minimumContentOffset().y;
    if (!holder->isDragging() && offset.y < top)
        holder->setContentOffset({offset.x, top}, true);
}

void RefreshControl::scrollViewDidEndDragging(ScrollView& scrollView) {
    if (refreshing_ || !isEnabled())
        return;
    // With a top limit of 0, an offset of -75 means a pull of 75 and starts a refresh, while -40
    // does not.
    const float pulled = scrollView.minimumContentOffset().y - scrollView.contentOffset().y;
    if (pulled < kTriggerDistance)
        return;
    refreshing_ = true;
    spinner()->startAnimating();
    // The space is opened before the action is sent, so a handler that calls endRefreshing at once
    // finds an inset to remove.
    openSpace(scrollView);
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void RefreshControl::layoutInScrollView(const ScrollView& scrollView) {
    // Pulled further than its height, it stretches up to the top of what shows: the whole space the pull
    // opened is the control, not its band with the view behind showing above it.
    const float top = std::min(-kHeight, scrollView.contentOffset().y);
    // At an offset of -90 the frame runs from -90 to 0; at -30 or at 200 it keeps its normal band
    // from -60 to 0.
    const graphics::Rect wanted{0, top, scrollView.bounds().width(), -top};
    if (!(frame() == wanted))
        setFrame(wanted);
}

// Both subviews are placed from the bottom edge, so stretching does not move them relative to the
// content. At height 60 the spinner's top is at 10 and the title's at 34; at height 90 they are at
// 40 and 64.
void RefreshControl::layoutSubviews() {
    const graphics::Rect area = bounds();
    if (titleLabel_) {
        titleLabel_->setFrame(
            {0, area.height() - kTitleHeight - kTitleBottomMargin, area.width(), kTitleHeight});
    }
    if (spinner_) {
        const float side = ActivityIndicatorView::kSize;
        // Just above the content, where it shows first as the pull begins.
        spinner_->setFrame(
            {(area.width() - side) / 2, area.height() - kHeight + kSpinnerTopMargin, side, side});
    }
}

} // namespace ui
