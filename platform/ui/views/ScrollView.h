#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/views/ScrollViewAccessory.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace ui {

class ScrollView;

/// Told about a scroll view's scrolling; every call has an empty default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView);
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView);
    /// `willDecelerate`: the content keeps moving after the finger left (momentum or a bounce back).
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate);
};

/// A view whose bounds origin (the content offset) moves over a larger content area. Input arrives
/// from the window as drags and wheel steps; a drag may pull the content past its edges with a
/// rubber-band resistance, and on release the content decelerates or settles back, animated on the
/// media clock by the display link. The delegate is held weakly. Main thread only.
class ScrollView : public View {
public:
    /// Seconds a bounce or an animated setContentOffset takes to settle.
    static constexpr double kSettleDuration = 0.4;

    static std::shared_ptr<ScrollView> create(const graphics::Rect& frame = {});
    explicit ScrollView(const graphics::Rect& frame = {});
    ~ScrollView() override;

    /// The content point shown at the top left of the bounds (the bounds origin).
    graphics::Point contentOffset() const { return bounds().origin; }
    /// Moves there at once (stopping any scrolling animation), without limits.
    void setContentOffset(graphics::Point offset);
    /// Animated: slides there over kSettleDuration.
    void setContentOffset(graphics::Point offset, bool animated);
    graphics::Size contentSize() const { return contentSize_; }
    void setContentSize(graphics::Size size);
    /// Extra scrollable space around the content; changing it does not move the content.
    graphics::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(graphics::EdgeInsets insets);
    /// Whether a drag may pull the content past its edges.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);

    /// The offsets the content rests between: from (-left, -top) to the content's far edge plus the
    /// inset less the bounds' size, never below the minimum.
    graphics::Point minimumContentOffset() const;
    graphics::Point maximumContentOffset() const;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { delegate_ = delegate; }

    /// True between beginDrag and endDrag.
    bool isDragging() const { return dragging_; }
    /// True while the content moves by itself (momentum, a bounce back or an animated offset).
    bool isDecelerating() const { return scrollAnimation_ != nullptr; }

    // Input, as the window delivers it. Points are in any fixed coordinate space (the window's): only
    // their differences move the content.
    void beginDrag(graphics::Point point);
    void dragTo(graphics::Point point);
    /// `velocity` in points per second of the finger (positive: moving right or down).
    void endDrag(graphics::Point velocity);
    /// A wheel step scrolls by `delta` points (positive: towards the content's end), within the limits.
    void scrollByWheel(graphics::Point delta);

    void layoutSubviews() override;

protected:
    /// Called after every change of the content offset, before the delegate's scrollViewDidScroll.
    virtual void contentOffsetDidChange();
    /// Called when a drag begins, before the delegate hears of it.
    virtual void draggingWillBegin();

private:
    void applyContentOffset(graphics::Point offset);
    void stopScrollAnimation();
    graphics::Point clampedOffset(graphics::Point offset) const;
    graphics::Point rubberBandedOffset(graphics::Point unlimited) const;
    void animateOffset(graphics::Point target, double duration);
    void decelerate(graphics::Point velocity);
    /// The first accessory among the subviews, if any.
    std::shared_ptr<ScrollViewAccessory> accessory() const;
    void layoutAccessory();

    graphics::Size contentSize_;
    graphics::EdgeInsets contentInset_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    graphics::Point dragStartPoint_;
    graphics::Point dragStartOffset_;
    // The display link's handle of the running scroll animation; dropping it stops the animation.
    std::shared_ptr<void> scrollAnimation_;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
};

} // namespace ui
