/*
 * Stores what one tab shows and reports changes: the setters here assign first and call changed()
 * last, so an observer reading the item back sees the new values.
 */
#include "platform/ui/controls/TabBarItem.h"

namespace ui {

TabBarItemPtr TabBarItem::create(std::optional<std::string> title, graphics::ImagePtr image,
                                 graphics::ImagePtr selectedImage) {
    auto item = std::make_shared<TabBarItem>();
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    return item;
}

void TabBarItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

// Image and mode are set together, giving the observer one call for both.
void TabBarItem::setImage(graphics::ImagePtr image, ImageRenderingMode mode) {
    image_ = std::move(image);
    imageRenderingMode_ = mode;
    changed();
}

void TabBarItem::setSelectedImage(graphics::ImagePtr image, ImageRenderingMode mode) {
    selectedImage_ = std::move(image);
    selectedImageRenderingMode_ = mode;
    changed();
}

void TabBarItem::setTitleTextAttributes(const TextAttributes& attributes, unsigned state) {
    titleTextAttributes_.set(attributes, state);
    changed();
}

void TabBarItem::changed() {
    // Calling an empty std::function would throw, so items without an observer skip it.
    if (changeObserver_)
        changeObserver_();
}

} // namespace ui
