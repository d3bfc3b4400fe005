#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/TabBarController.h"

#include <array>
#include <cstddef>
#include <string>

namespace styled {

/// A tab bar controller whose tints, title font and first five selected images storyboards set by
/// name. Each property takes effect when set, through the tab bar and tab bar item appearances
/// (process-wide) and the bar's own items; the defaults are only stored.
class StyledTabBarController : public ui::TabBarController {
public:
    static constexpr float kTitleFontSize = 11;
    static constexpr std::size_t kSelectedImageSlots = 5;

    StyledTabBarController() = default;

    const graphics::Color& normalTint() const { return normalTint_; }
    void setNormalTint(const graphics::Color& tint);
    const graphics::Color& selectedTint() const { return selectedTint_; }
    void setSelectedTint(const graphics::Color& tint);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);

    /// The selected image of the tab at `index` (0 to 4); nullptr when none is set or past the slots.
    graphics::ImagePtr selectedImageAt(std::size_t index) const;
    /// Stores the image; an image (not none) becomes the stencil selected image of the bar's item at
    /// `index` when the bar has one. Ignored past the slots.
    void setSelectedImageAt(std::size_t index, graphics::ImagePtr image);

    /// Recolours the unselected images of the bar's items in the normal tint, drawn as they are.
    void viewDidLoad() override;

private:
    graphics::Color normalTint_ = graphics::Color::clear();
    graphics::Color selectedTint_ = graphics::Color::clear();
    std::string fontName_;
    std::array<graphics::ImagePtr, kSelectedImageSlots> selectedImages_;
};

} // namespace styled
