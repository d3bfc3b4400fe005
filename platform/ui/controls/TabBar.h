#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/StateTextAttributes.h"
#include "platform/ui/controls/TabBarItem.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

/// The bar at the bottom of a tab bar controller: one button per item, side by side, the image above
/// the title. The selected item shows in the tint; stencil images take the colour of their state.
class TabBar : public View {
public:
    static constexpr float kHeight = 49;
    static constexpr graphics::Color kDefaultTintColor{0, 122.0f / 255, 1, 1};
    /// Titles and stencil images of unselected items without attributes of their own.
    static constexpr graphics::Color kUnselectedItemColor{0.57f, 0.57f, 0.57f, 1};
    static constexpr float kTitleFontSize = 10;

    static std::shared_ptr<TabBar> create(const graphics::Rect& frame = {});
    /// Takes the appearances' values (see applyAppearance).
    explicit TabBar(const graphics::Rect& frame = {});

    /// Takes what the appearances hold now: their tint unless one was set on this bar, and the items'
    /// title attributes. Called when the bar is made and when its controller shows it.
    void applyAppearance();

    const graphics::Color& tintColor() const { return tintColor_; }
    void setTintColor(const graphics::Color& color);

    const std::vector<TabBarItemPtr>& items() const { return items_; }
    /// Keeps the selection when the selected item is still among them.
    void setItems(std::vector<TabBarItemPtr> items);
    TabBarItemPtr selectedItem() const { return selectedItem_.lock(); }
    /// Ignored for an item the bar does not show; nullptr selects none.
    void setSelectedItem(const TabBarItemPtr& item);
    /// Runs when a button is tapped, with its item (the controller then selects it).
    void setSelectionHandler(std::function<void(const TabBarItemPtr&)> handler) {
        selectionHandler_ = std::move(handler);
    }

    /// The attributes the item's title shows in `state` (Normal or Selected): the item's own set, else
    /// the items' appearance as taken; Selected falls back to Normal for what neither sets.
    TextAttributes titleTextAttributes(const TabBarItem& item, unsigned state) const;

    /// The shown parts of the item at `index`; nullptr past the end.
    ControlPtr buttonAtIndex(std::size_t index) const;
    std::shared_ptr<ImageView> imageViewAtIndex(std::size_t index) const;
    std::shared_ptr<Label> titleLabelAtIndex(std::size_t index) const;

    void layoutSubviews() override;

private:
    struct ItemView {
        ControlPtr button;
        std::shared_ptr<ImageView> image;
        std::shared_ptr<Label> title;
    };

    void placeHairline(const graphics::Rect& area);
    void rebuildItemViews();
    void refreshItemViews();
    void refreshItemView(const TabBarItem& item, const ItemView& view);
    std::optional<TextAttributes> attributesOf(const TabBarItem& item, unsigned state) const;

    graphics::Color tintColor_ = kDefaultTintColor;
    bool tintSetOnBar_ = false;
    StateTextAttributes itemAppearance_;
    std::vector<TabBarItemPtr> items_;
    std::weak_ptr<TabBarItem> selectedItem_;
    std::vector<ItemView> itemViews_;
    ViewPtr hairline_;
    std::function<void(const TabBarItemPtr&)> selectionHandler_;
};

} // namespace ui
