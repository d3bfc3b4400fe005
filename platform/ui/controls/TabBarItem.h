#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/StateTextAttributes.h"
#include "platform/ui/views/ImageRenderingMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class TabBarItem;
using TabBarItemPtr = std::shared_ptr<TabBarItem>;

/// One tab of a tab bar: a title, an image shown while unselected, an optional image shown while
/// selected (else the image), each with its rendering mode, and title attributes per control state.
class TabBarItem : public foundation::RuntimeObject {
public:
    static TabBarItemPtr create(std::optional<std::string> title = std::nullopt,
                                graphics::ImagePtr image = nullptr,
                                graphics::ImagePtr selectedImage = nullptr);
    TabBarItem() = default;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const graphics::ImagePtr& image() const { return image_; }
    ImageRenderingMode imageRenderingMode() const { return imageRenderingMode_; }
    void setImage(graphics::ImagePtr image, ImageRenderingMode mode = ImageRenderingMode::Automatic);
    const graphics::ImagePtr& selectedImage() const { return selectedImage_; }
    ImageRenderingMode selectedImageRenderingMode() const { return selectedImageRenderingMode_; }
    void setSelectedImage(graphics::ImagePtr image, ImageRenderingMode mode = ImageRenderingMode::Automatic);
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

    /// Replaces the whole set of `state` (ControlState bits).
    void setTitleTextAttributes(const TextAttributes& attributes, unsigned state);
    /// The item's own set; none when never set (the appearance's then applies).
    std::optional<TextAttributes> titleTextAttributesForState(unsigned state) const {
        return titleTextAttributes_.forState(state);
    }

    /// The bar showing the item is told of every change through this.
    void setChangeObserver(std::function<void()> observer) { changeObserver_ = std::move(observer); }

private:
    void changed();

    std::optional<std::string> title_;
    graphics::ImagePtr image_;
    ImageRenderingMode imageRenderingMode_ = ImageRenderingMode::Automatic;
    graphics::ImagePtr selectedImage_;
    ImageRenderingMode selectedImageRenderingMode_ = ImageRenderingMode::Automatic;
    std::int64_t tag_ = 0;
    StateTextAttributes titleTextAttributes_;
    std::function<void()> changeObserver_;
};

} // namespace ui
