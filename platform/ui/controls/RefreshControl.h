#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/ScrollViewAccessory.h"

#include <memory>
#include <optional>

namespace ui {

class ScrollView;

/// Pull to refresh: added as a subview of a scroll view (a table view), it sits above the content.
/// When the user drags the content down by at least kTriggerDistance and lets go, it starts
/// refreshing, keeps that much space open at the top and sends ValueChanged; endRefreshing closes the
/// space again, animated. Starting from code (beginRefreshing) sends no action.
class RefreshControl : public Control, public ScrollViewAccessory {
public:
    static constexpr float kTriggerDistance = 60;
    static constexpr float kHeight = 60;

    static std::shared_ptr<RefreshControl> create();
    RefreshControl();

    /// Shown under the spinner; none by default.
    const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(std::optional<AttributedString> title);
    /// The spinner's and the plain title's colour.
    const graphics::Color& tintColor() const { return tintColor_; }
    void setTintColor(const graphics::Color& color);

    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();

    /// Shows the attributed title; made on first use.
    std::shared_ptr<Label> titleLabel();
    /// Turns above the title while refreshing; made on first use.
    std::shared_ptr<ActivityIndicatorView> spinner();

    /// May start refreshing (and open the space) before the content settles.
    void scrollViewDidEndDragging(ScrollView& scrollView) override;
    /// Above the content, across the scroll view's width.
    void layoutInScrollView(const ScrollView& scrollView) override;

    void layoutSubviews() override;

private:
    std::shared_ptr<ScrollView> scrollView() const;
    void openSpace(ScrollView& scrollView);

    std::optional<AttributedString> attributedTitle_;
    graphics::Color tintColor_ = graphics::Color::gray();
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    // The top inset added while refreshing, so that exactly that is taken away again.
    float openedInset_ = 0;
    bool refreshing_ = false;
};

} // namespace ui
