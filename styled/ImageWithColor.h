#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace styled {

/// A one-colour copy of `image`: `color` where the image is opaque, transparent where it is, its alpha
/// acting as the mask; same size and scale. None for an image without pixels.
graphics::ImagePtr imageWithColor(const graphics::Image& image, const graphics::Color& color);

} // namespace styled
