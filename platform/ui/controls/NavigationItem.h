#pragma once

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

/// What a navigation bar shows for one controller: its title (or a title view) and the bar button items
/// on either side.
class NavigationItem {
public:
    NavigationItem() = default;
    explicit NavigationItem(std::optional<std::string> title) : title_(std::move(title)) {}

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    /// Shown in place of the title.
    const ViewPtr& titleView() const { return titleView_; }
    void setTitleView(ViewPtr view);

    /// The first item of its side; none when the side is empty. Setting none empties the side.
    BarButtonItemPtr leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItemPtr item);
    BarButtonItemPtr rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItemPtr item);
    /// Left items from the left edge inwards, right items from the right edge inwards.
    const std::vector<BarButtonItemPtr>& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items);
    const std::vector<BarButtonItemPtr>& rightBarButtonItems() const { return rightItems_; }
    void setRightBarButtonItems(std::vector<BarButtonItemPtr> items);
    /// Keeps the bar from offering a way back to the item below this one.
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    /// The bar showing the item is told of every change (of the item or one of its bar button items).
    void setChangeObserver(std::function<void()> observer);

private:
    void changed();
    void observe(const std::vector<BarButtonItemPtr>& items);

    std::optional<std::string> title_;
    ViewPtr titleView_;
    std::vector<BarButtonItemPtr> leftItems_;
    std::vector<BarButtonItemPtr> rightItems_;
    std::function<void()> changeObserver_;
    bool hidesBackButton_ = false;
};

} // namespace ui
