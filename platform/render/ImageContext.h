#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/render/ImageSurface.h"

#include <cairo.h>
#include <memory>

namespace render {

/// An off-screen drawing context of a size in points at a scale (pixels per point), not opaque: it
/// starts transparent and its user space is in points, y downwards.
class ImageContext {
public:
    /// None for a size that gives no pixel, is not a number or is beyond the image limits.
    static std::unique_ptr<ImageContext> begin(graphics::Size size, float scale);

    cairo_t* context() const { return context_.get(); }
    /// Fills `rect` with `color` where `mask` (drawn upright into `rect`) is opaque, by its alpha.
    void fillMaskedByImage(const graphics::Rect& rect, const graphics::Image& mask,
                           const graphics::Color& color);
    /// What has been drawn so far, at the context's scale.
    graphics::ImagePtr image() const;

    ImageContext(SurfacePtr surface, float scale);

private:
    SurfacePtr surface_;
    ContextPtr context_;
    float scale_;
};

} // namespace render
