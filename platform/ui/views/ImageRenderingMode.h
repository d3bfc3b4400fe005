#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <cstdint>

namespace ui {

/// How a bar shows an image: as drawn, or as a stencil whose opaque parts take the bar's colour.
/// Automatic lets the bar decide; bars treat it as a stencil.
enum class ImageRenderingMode : std::int64_t { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };

/// `image` in one colour: the colour where the image is opaque, its alpha kept; same size and scale.
graphics::ImagePtr templateImageInColor(const graphics::Image& image, const graphics::Color& color);

} // namespace ui
