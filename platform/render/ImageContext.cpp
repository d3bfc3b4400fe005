/*
 * Creates a pixel surface for a size in points, scales its Cairo context so that callers draw in
 * points, and copies the pixels out as an image on request.
 */
#include "platform/render/ImageContext.h"

#include <cmath>

namespace render {

std::unique_ptr<ImageContext> ImageContext::begin(graphics::Size size, float scale) {
    // Written as a negation so that a scale that is not a number is refused too.
    if (!(scale > 0) || !std::isfinite(scale))
        return nullptr;
    // Part of a pixel gets a whole one: 10.2 points at scale 2 are 20.4 pixels, so 21.
    const float width = std::ceil(size.width * scale);
    const float height = std::ceil(size.height * scale);
    if (!(width >= 1) || !(height >= 1) || width > graphics::Image::kMaxDimension ||
        height > graphics::Image::kMaxDimension)
        return nullptr;
    return std::make_unique<ImageContext>(makeImageSurface(static_cast<int>(width), static_cast<int>(height)),
                                          scale);
}

ImageContext::ImageContext(SurfacePtr surface, float scale)
    : surface_(std::move(surface)), context_(cairo_create(surface_.get())), scale_(scale) {
    // Uses the members, not the parameter, which has been moved from by now.
    cairo_scale(context_.get(), scale_, scale_);
}

void ImageContext::fillMaskedByImage(const graphics::Rect& rect, const graphics::Image& mask,
                                     const graphics::Color& color) {
    if (mask.pixelWidth() <= 0 || mask.pixelHeight() <= 0 || !(rect.width() > 0) || !(rect.height() > 0))
        return;
    cairo_t* cr = context_.get();
    const SurfacePtr maskSurface = surfaceForImage(mask);
    cairo_save(cr);
    // The caller may have set another operator through context(); the restore below brings it
    // back.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr);
    cairo_translate(cr, rect.minX(), rect.minY());
    // From here one unit is one mask pixel: a mask 20 pixels wide in a 10-point rectangle scales
    // by 0.5. The clip was set before, while units were still points.
    cairo_scale(cr, rect.width() / mask.pixelWidth(), rect.height() / mask.pixelHeight());
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_mask_surface(cr, maskSurface.get(), 0, 0);
    cairo_restore(cr);
}

graphics::ImagePtr ImageContext::image() const {
    return imageFromSurface(surface_.get(), scale_);
}

} // namespace render
