#pragma once

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <string>

namespace media {

/// Artwork of the now-playing info: an image that travels inside a foundation::Dictionary.
class MediaItemArtwork : public foundation::OtherObject {
public:
    static std::shared_ptr<const MediaItemArtwork> withImage(graphics::ImagePtr image);
    /// The artwork as a value of the now-playing info.
    static foundation::Object objectWithImage(graphics::ImagePtr image);
    /// The artwork an info value holds; nullptr for any other value.
    static const MediaItemArtwork* fromObject(const foundation::Object& object);

    explicit MediaItemArtwork(graphics::ImagePtr image);

    const graphics::ImagePtr& image() const { return image_; }
    std::string className() const override { return "MPMediaItemArtwork"; }

private:
    graphics::ImagePtr image_;
};

} // namespace media
