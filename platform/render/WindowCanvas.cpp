/*
 * Collects the damage in device pixels, clips a Cairo context to it and redraws the tree there,
 * keeping all other pixels.
 */
#include "platform/render/WindowCanvas.h"

#include "platform/render/Painter.h"

namespace render {

WindowCanvas::WindowCanvas(int pixelWidth, int pixelHeight, float scale)
    : surface_(makeImageSurface(pixelWidth, pixelHeight)), scale_(scale) {}

const DamageRegion& WindowCanvas::paint(graphics::Layer& root, double time) {
    const PixelRect window{0, 0, cairo_image_surface_get_width(surface_.get()),
                           cairo_image_surface_get_height(surface_.get())};
    damage_ = tracker_.collect(root, time, scale_, window);
    if (damage_.isEmpty()) {
        return damage_;
    }
    const ContextPtr cr(cairo_create(surface_.get()));
    for (const PixelRect& rect : damage_.rects()) {
        // Added before cairo_scale because damage is in device pixels: at scale 2, an x0 of 10
        // would otherwise land on pixel 20.
        cairo_rectangle(cr.get(), rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    }
    cairo_clip(cr.get());
    // Clears the old pixels, or translucent layers would blend over the previous frame.
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), scale_, scale_);
    Painter painter(scale_);
    painter.setCulling([this](const graphics::Layer& layer) { return tracker_.mayShow(layer, damage_); });
    painter.paintLayerInOwnBounds(cr.get(), root, time);
    // Window reads the pixel data directly, so pending drawing must be finished first.
    cairo_surface_flush(surface_.get());
    pixelsPainted_ += static_cast<std::uint64_t>(damage_.area());
    return damage_;
}

} // namespace render
