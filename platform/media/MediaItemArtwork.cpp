/*
 * Wraps an image as a foundation object and gets it back by a checked cast.
 */
#include "platform/media/MediaItemArtwork.h"

#include <utility>

namespace media {

std::shared_ptr<const MediaItemArtwork> MediaItemArtwork::withImage(graphics::ImagePtr image) {
    return std::make_shared<const MediaItemArtwork>(std::move(image));
}

foundation::Object MediaItemArtwork::objectWithImage(graphics::ImagePtr image) {
    // Converts to the base pointer that Object is built from.
    return foundation::Object(std::shared_ptr<const foundation::OtherObject>(withImage(std::move(image))));
}

const MediaItemArtwork* MediaItemArtwork::fromObject(const foundation::Object& object) {
    // Yields nullptr for a null pointer or another type; the result does not own the artwork.
    return dynamic_cast<const MediaItemArtwork*>(object.other());
}

MediaItemArtwork::MediaItemArtwork(graphics::ImagePtr image) : image_(std::move(image)) {}

} // namespace media
