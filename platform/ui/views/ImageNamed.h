#pragma once

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

#include <optional>
#include <string>

namespace ui {

/// The image `<name>@2x.png` (preferred) or `<name>.png` of the main bundle's resources, decoded once
/// and kept for the life of the process; nullptr when neither exists or decodes. Main thread or not.
graphics::ImagePtr imageNamed(const std::string& name);
/// The name an image was loaded under by imageNamed, if it was.
std::optional<std::string> nameOfImage(const graphics::ImagePtr& image);

/// An image carried in the object graph (for key-value coding of image properties).
class ImageObject : public foundation::OtherObject {
public:
    explicit ImageObject(graphics::ImagePtr image) : image_(std::move(image)) {}
    std::string className() const override { return "UIImage"; }
    const graphics::ImagePtr& image() const { return image_; }

private:
    graphics::ImagePtr image_;
};

} // namespace ui
