/*
 * Renders a layer into a new image by sizing a surface from its presentation bounds, painting it
 * there and copying the pixels out.
 */
#include "platform/render/Snapshot.h"

#include "platform/render/ImageSurface.h"
#include "platform/render/Painter.h"

#include <cmath>

namespace render {

graphics::ImagePtr Snapshot::ofView(const ui::View& view, float scale) {
    return ofLayer(*view.layer(), scale);
}

graphics::ImagePtr Snapshot::ofLayer(const graphics::Layer& layer, float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) {
        return nullptr;
    }
    const graphics::Size size = layer.presentation().bounds.size;
    const float width = std::ceil(size.width * scale);
    const float height = std::ceil(size.height * scale);
    // The negated tests also catch NaN, and the limits are checked before the casts to int. Sizes
    // round up, so 10.5 points at scale 1 take 11 pixels.
    if (!(width >= 1) || !(height >= 1) || width > graphics::Image::kMaxDimension ||
        height > graphics::Image::kMaxDimension) {
        return nullptr;
    }
    const SurfacePtr surface = makeImageSurface(static_cast<int>(width), static_cast<int>(height));
    {
        const ContextPtr cr(cairo_create(surface.get()));
        // Lets the painter work in points; it gets the same scale so that its offscreen passes
        // match the surface's resolution.
        cairo_scale(cr.get(), scale, scale);
        Painter(scale).paintLayerInOwnBounds(cr.get(), layer);
    }
    return imageFromSurface(surface.get(), scale);
}

} // namespace render
