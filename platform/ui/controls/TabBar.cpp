/*
 * Lays out a row of equally wide tabs, one per item, and marks the selected one. setItems builds a
 * button, an image view and a label for each item; later changes to the selection, the tint, the
 * appearance or an item only repaint those views through refreshItemViews. items_ and itemViews_
 * run in parallel, so an index means the same tab in both. A tap just passes the item to
 * selectionHandler_, and the selection itself changes through setSelectedItem.
 */
#include "platform/ui/controls/TabBar.h"

#include "platform/ui/controls/TabBarAppearance.h"

#include <algorithm>

namespace ui {

namespace {

constexpr graphics::Color kBarColor{0.97f, 0.97f, 0.97f, 1};
// The line that parts the bar from the content above it.
constexpr graphics::Color kHairlineColor{0.7f, 0.7f, 0.7f, 1};
constexpr float kHairlineThickness = 0.5f;
constexpr float kImageSide = 30;
constexpr float kImageTop = 4;
constexpr float kTitleHeight = 13;
constexpr float kTitleBottom = 2;

graphics::ImagePtr shownImage(const graphics::ImagePtr& image, ImageRenderingMode mode,
                              const graphics::Color& color) {
    // A missing image passes through as null, before it would be dereferenced below; modes other
    // than AlwaysOriginal are recoloured.
    if (!image || mode == ImageRenderingMode::AlwaysOriginal)
        return image;
    return templateImageInColor(*image, color);
}

// Merges field by field: a base with a font and a grey colour, overlaid with only a red colour,
// keeps its font and turns red.
TextAttributes overlaid(TextAttributes base, const std::optional<TextAttributes>& over) {
    if (!over)
        return base;
    if (over->font)
        base.font = over->font;
    if (over->foregroundColor)
        base.foregroundColor = over->foregroundColor;
    if (over->paragraphStyle)
        base.paragraphStyle = over->paragraphStyle;
    return base;
}

} // namespace

std::shared_ptr<TabBar> TabBar::create(const graphics::Rect& frame) {
    return std::make_shared<TabBar>(frame);
}

TabBar::TabBar(const graphics::Rect& frame) : View(frame) {
    setBackgroundColor(kBarColor);
    applyAppearance();
}

void TabBar::applyAppearance() {
    // A tint set on the bar itself wins over the shared appearance; with neither, the current
    // colour stays.
    if (!tintSetOnBar_)
        tintColor_ = TabBarAppearance::appearance().tintColor().value_or(tintColor_);
    itemAppearance_ = TabBarItemAppearance::appearance().titleTextAttributes();
    refreshItemViews();
}

void TabBar::setTintColor(const graphics::Color& color) {
    tintColor_ = color;
    tintSetOnBar_ = true;
    refreshItemViews();
}

void TabBar::setItems(std::vector<TabBarItemPtr> items) {
    // Null entries go first, because the code that builds and refreshes the tabs dereferences each
    // item.
    std::erase(items, nullptr);
    items_ = std::move(items);
    // The selection survives only if its item is in the new list; otherwise nothing is selected,
    // and no other tab takes its place.
    if (auto selected = selectedItem();
        selected && std::find(items_.begin(), items_.end(), selected) == items_.end())
        selectedItem_.reset();
    rebuildItemViews();
}

void TabBar::setSelectedItem(const TabBarItemPtr& item) {
    // An item that is not on the bar is ignored, while null passes and clears the selection.
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end())
        return;
    selectedItem_ = item;
    refreshItemViews();
}

// The item's own set for a state replaces the shared one as a whole; the two are not merged.
std::optional<TextAttributes> TabBar::attributesOf(const TabBarItem& item, unsigned state) const {
    if (auto own = item.titleTextAttributesForState(state))
        return own;
    return itemAppearance_.forState(state);
}

TextAttributes TabBar::titleTextAttributes(const TabBarItem& item, unsigned state) const {
    // The Normal attributes are the base for other states. If Normal sets only a font and Selected
    // only a colour, a selected title gets both.
    TextAttributes normal = attributesOf(item, ControlState::Normal).value_or(TextAttributes{});
    if (state == ControlState::Normal)
        return normal;
    return overlaid(normal, attributesOf(item, state));
}

ControlPtr TabBar::buttonAtIndex(std::size_t index) const {
    return index < itemViews_.size() ? itemViews_[index].button : nullptr;
}

std::shared_ptr<ImageView> TabBar::imageViewAtIndex(std::size_t index) const {
    return index < itemViews_.size() ? itemViews_[index].image : nullptr;
}

std::shared_ptr<Label> TabBar::titleLabelAtIndex(std::size_t index) const {
    return index < itemViews_.size() ? itemViews_[index].title : nullptr;
}

void TabBar::rebuildItemViews() {
    // Removing a button takes its image view and label off the bar with it.
    for (const ItemView& view : itemViews_)
        view.button->removeFromSuperview();
    itemViews_.clear();
    // Needs the bar to be owned by a shared_ptr already, so this cannot run from the constructor.
    // The closures below hold the bar weakly, because it owns the buttons and items that store
    // them, and a strong reference would keep them all alive in a cycle.
    std::weak_ptr<TabBar> weakSelf = std::static_pointer_cast<TabBar>(shared_from_this());
    for (const TabBarItemPtr& item : items_) {
        ItemView view{std::make_shared<Control>(), ImageView::create(), Label::create()};
        view.image->setContentMode(ContentMode::Center);
        // The image and the label take no touches themselves, so a tap on either counts for the
        // button.
        view.image->setUserInteractionEnabled(false);
        view.title->setTextAlignment(TextAlignment::Center);
        view.title->setUserInteractionEnabled(false);
        view.button->addSubview(view.image);
        view.button->addSubview(view.title);
        std::weak_ptr<TabBarItem> weakItem = item;
        view.button->addAction(
            [weakSelf, weakItem](const ControlPtr&) {
                auto bar = weakSelf.lock();
                auto tapped = weakItem.lock();
                if (bar && tapped && bar->selectionHandler_)
                    bar->selectionHandler_(tapped);
            },
            ControlEvents::TouchUpInside);
        // An edit to any one item repaints the whole row but rebuilds no views.
        item->setChangeObserver([weakSelf] {
            if (auto bar = weakSelf.lock())
                bar->refreshItemViews();
        });
        addSubview(view.button);
        itemViews_.push_back(std::move(view));
    }
    refreshItemViews();
    setNeedsLayout();
}

void TabBar::refreshItemViews() {
    // Bounded by both lists, because itemViews_ is shorter than items_ while a rebuild is still
    // filling it.
    for (std::size_t i = 0; i < itemViews_.size() && i < items_.size(); ++i)
        refreshItemView(*items_[i], itemViews_[i]);
}

void TabBar::refreshItemView(const TabBarItem& item, const ItemView& view) {
    // Compares identity, so two items with the same title and image are still told apart.
    const bool selected = selectedItem().get() == &item;
    const unsigned state = selected ? ControlState::Selected : ControlState::Normal;
    const graphics::Color stateColor = selected ? tintColor_ : kUnselectedItemColor;
    // A selected item without a selected image shows its ordinary one, in the tint colour unless
    // its mode keeps the original.
    const bool hasSelectedImage = selected && item.selectedImage();
    view.image->setImage(hasSelectedImage
                             ? shownImage(item.selectedImage(), item.selectedImageRenderingMode(), stateColor)
                             : shownImage(item.image(), item.imageRenderingMode(), stateColor));
    const TextAttributes attributes = titleTextAttributes(item, state);
    view.title->setText(item.title());
    view.title->setFont(attributes.font.value_or(Font::systemFontOfSize(kTitleFontSize)));
    // A colour from the attributes affects the title only; the image keeps using the state's
    // colour.
    view.title->setTextColor(attributes.foregroundColor.value_or(stateColor));
    view.button->setSelected(selected);
}

// Made on the first layout: a view cannot take subviews while it is being constructed.
void TabBar::placeHairline(const graphics::Rect& area) {
    if (!hairline_) {
        hairline_ = View::create();
        hairline_->setBackgroundColor(kHairlineColor);
        hairline_->setUserInteractionEnabled(false);
        // Buttons may have been added before the first layout, so the line goes in at the back
        // instead of on top of them.
        insertSubviewAtIndex(hairline_, 0);
    }
    hairline_->setFrame({area.minX(), area.minY(), area.width(), kHairlineThickness});
}

void TabBar::layoutSubviews() {
    const graphics::Rect area = bounds();
    placeHairline(area);
    // Leaves before the division below, which would otherwise divide by zero tabs.
    if (itemViews_.empty())
        return;
    // A bar 320 wide with four tabs gives each 80, so the third starts at 160.
    const float width = area.width() / static_cast<float>(itemViews_.size());
    for (std::size_t i = 0; i < itemViews_.size(); ++i) {
        const ItemView& view = itemViews_[i];
        view.button->setFrame(
            {area.minX() + width * static_cast<float>(i), area.minY(), width, area.height()});
        // These frames are in the button's coordinates, so they are the same for each tab. In a
        // bar 49 high the image spans 4 to 34 and the title 34 to 47.
        view.image->setFrame({(width - kImageSide) / 2, kImageTop, kImageSide, kImageSide});
        view.title->setFrame({0, area.height() - kTitleBottom - kTitleHeight, width, kTitleHeight});
    }
}

} // namespace ui
