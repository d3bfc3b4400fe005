#pragma once

#include <cairo.h>

namespace render {

/// Blurs the alpha channel of an ARGB32 surface in place (three box passes each way, close to a Gaussian
/// of about `radius` pixels) and clears the colour channels so the result serves as a mask.
void blurAlpha(cairo_surface_t* surface, float radius);

/// Blurs every channel of an ARGB32 surface in place, the same way, the edge pixels extended outwards.
void blurPixels(cairo_surface_t* surface, float radius);

} // namespace render
