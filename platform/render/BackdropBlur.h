#pragma once

#include "platform/graphics/Layer.h"

#include <cairo.h>

namespace render {

/// For the layer of a blur-effect view: blurs what has been painted beneath the current path (the
/// layer's outline) on the current target and lays the effect's tint over it, inside the path. Nothing
/// for any other layer, or for a target that is not an image surface. Clears the path either way.
void paintBackdropBlur(cairo_t* cr, const graphics::Layer& layer, float scale);

/// True for the layer of a blur-effect view with an effect: what it shows depends on what lies beneath.
bool drawsBackdropBlur(const graphics::Layer& layer);

} // namespace render
