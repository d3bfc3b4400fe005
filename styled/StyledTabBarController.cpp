#include "styled/StyledTabBarController.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/TabBarAppearance.h"
#include "platform/ui/views/Font.h"
#include "styled/ImageWithColor.h"

namespace styled {

namespace {

ui::TextAttributes titleAttributes(const graphics::Color& color,
                                   std::optional<ui::Font> font = std::nullopt) {
    ui::TextAttributes attributes;
    attributes.font = std::move(font);
    attributes.foregroundColor = color;
    return attributes;
}

} // namespace

void StyledTabBarController::setNormalTint(const graphics::Color& tint) {
    normalTint_ = tint;
    ui::TabBarAppearance::appearance().setTintColor(tint);
    ui::TabBarItemAppearance::appearance().setTitleTextAttributes(titleAttributes(tint),
                                                                  ui::ControlState::Normal);
}

void StyledTabBarController::setSelectedTint(const graphics::Color& tint) {
    selectedTint_ = tint;
    ui::TabBarAppearance::appearance().setTintColor(tint);
    ui::TabBarItemAppearance::appearance().setTitleTextAttributes(titleAttributes(tint),
                                                                  ui::ControlState::Selected);
}

void StyledTabBarController::setFontName(const std::string& name) {
    fontName_ = name;
    // A name that makes no font leaves the titles in the bar's own font.
    ui::TabBarItemAppearance::appearance().setTitleTextAttributes(
        titleAttributes(normalTint_, ui::Font::fontWithName(fontName_, kTitleFontSize)),
        ui::ControlState::Normal);
}

graphics::ImagePtr StyledTabBarController::selectedImageAt(std::size_t index) const {
    return index < selectedImages_.size() ? selectedImages_[index] : nullptr;
}

void StyledTabBarController::setSelectedImageAt(std::size_t index, graphics::ImagePtr image) {
    if (index >= selectedImages_.size())
        return;
    selectedImages_[index] = std::move(image);
    const auto& items = tabBar()->items();
    if (selectedImages_[index] && index < items.size())
        items[index]->setSelectedImage(selectedImages_[index], ui::ImageRenderingMode::AlwaysTemplate);
}

void StyledTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    for (const ui::TabBarItemPtr& item : tabBar()->items()) {
        if (const graphics::ImagePtr image = item->image())
            item->setImage(imageWithColor(*image, normalTint_), ui::ImageRenderingMode::AlwaysOriginal);
    }
}

} // namespace styled
