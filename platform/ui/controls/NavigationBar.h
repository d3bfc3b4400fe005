#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/NavigationBarAppearance.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

/// The bar at the top of a navigation controller: the top item's title in the middle, its bar button
/// items at the sides, and a back button to the item below when the top item has no left items. Its
/// background reaches up through the status area above it, where a small spinner turns while the
/// application's network activity indicator is on.
class NavigationBar : public View {
public:
    static constexpr float kHeight = 44;
    /// The status area above the bar at the top of the window.
    static constexpr float kStatusAreaHeight = 20;

    static std::shared_ptr<NavigationBar> create(const graphics::Rect& frame = {});
    /// Takes the appearance's bar style when one is set.
    explicit NavigationBar(const graphics::Rect& frame = {});

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    std::shared_ptr<NavigationItem> topItem() const;
    /// The item below the top one.
    std::shared_ptr<NavigationItem> backItem() const;

    /// Runs when the back button is tapped (the navigation controller pops).
    void setBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }

    /// Shows the top item's title.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    /// The view that stands for `item` on the bar (its custom view or a button); none when not shown.
    ViewPtr viewForBarButtonItem(const BarButtonItem& item) const;
    /// The back button while one is shown.
    ViewPtr backButton() const { return backButton_; }
    /// The network activity spinner in the status area.
    const std::shared_ptr<ActivityIndicatorView>& networkActivityIndicator() const {
        return networkActivityIndicator_;
    }

    /// Rebuilds the title and the item views from the top item.
    void itemsDidChange();
    /// Left items from the left edge, right items from the right edge, the title centred.
    void layoutSubviews() override;

private:
    struct ShownItem {
        std::weak_ptr<BarButtonItem> item;
        ViewPtr view;
        bool left;
    };

    ViewPtr makeItemView(const BarButtonItemPtr& item);
    ViewPtr makeBackButton(const std::string& title);
    void removeItemViews();
    void attachDecorations();
    void showNetworkActivity(bool visible);

    BarStyle barStyle_ = BarStyle::Default;
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::shared_ptr<Label> titleLabel_;
    ViewPtr titleView_;
    ViewPtr backButton_;
    std::vector<ShownItem> shownItems_;
    std::function<void()> backHandler_;
    std::shared_ptr<View> statusArea_;
    std::shared_ptr<View> hairline_;
    std::shared_ptr<ActivityIndicatorView> networkActivityIndicator_;
    foundation::NotificationCenter::Token networkActivityObserver_;
};

} // namespace ui
