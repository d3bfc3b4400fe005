#pragma once

#include "platform/graphics/Image.h"

#include <cairo.h>
#include <memory>

namespace render {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
/// An owned Cairo surface.
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
/// An owned Cairo context.
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

/// A surface that reads the image's pixels in place; the image must outlive it.
SurfacePtr surfaceForImage(const graphics::Image& image);
/// A cleared ARGB32 surface of at least one pixel each way.
SurfacePtr makeImageSurface(int width, int height);
/// Copies an ARGB32 surface's pixels into an image of the given scale.
graphics::ImagePtr imageFromSurface(cairo_surface_t* surface, float scale);

} // namespace render
