/*
 * Blurs what is already painted under a layer's outline and tints it. The path's bounds become a
 * box of target pixels, that box is copied and blurred off to the side, and the copy is painted
 * back through the path as a clip, with the tint on top. Device offsets are applied at each step,
 * because a group's surface numbers its pixels differently from device space.
 */
#include "platform/render/BackdropBlur.h"

#include "platform/render/ImageSurface.h"
#include "platform/render/ShadowBlur.h"
#include "platform/ui/views/VisualEffectView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render {

namespace {

// The right and bottom edges are exclusive, so a value-initialised box is empty.
struct PixelBox {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

/// The target pixels under the current path, clamped to the target.
PixelBox pixelsUnderPath(cairo_t* cr, cairo_surface_t* target) {
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_path_extents(cr, &left, &top, &right, &bottom);
    std::array<double, 4> xs{left, right, left, right};
    std::array<double, 4> ys{top, top, bottom, bottom};
    double offsetX = 0;
    double offsetY = 0;
    // A group's surface is shifted against device space by its device offset.
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // All four corners are transformed, since under a rotation any of them may be the outermost: a
    // 10 by 10 square turned by 45 degrees needs a box about 14.1 wide.
    for (std::size_t i = 0; i < xs.size(); ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        xs[i] += offsetX;
        ys[i] += offsetY;
    }
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    const auto clampTo = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    // Rounding outwards keeps partly covered pixels: 10.2 to 20.4 becomes 10 to 21. A path wholly
    // left of the target, say -5 to -1, clamps to 0 to 0 and so comes out empty.
    return {clampTo(std::floor(*minX), width), clampTo(std::floor(*minY), height),
            clampTo(std::ceil(*maxX), width), clampTo(std::ceil(*maxY), height)};
}

SurfacePtr copyOf(cairo_surface_t* target, const PixelBox& box) {
    SurfacePtr copy = makeImageSurface(box.x1 - box.x0, box.y1 - box.y0);
    const ContextPtr cr(cairo_create(copy.get()));
    double offsetX = 0;
    double offsetY = 0;
    // The target is also read through its offset as a source, so adding the offset cancels it.
    // With offset -40 and x0 = 10, pixel 10 sits at coordinate 50, the source is shifted by -50,
    // and it lands at 0.
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // Pixel (box.x0, box.y0) of the target lands at the copy's origin.
    cairo_set_source_surface(cr.get(), target, offsetX - box.x0, offsetY - box.y0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return copy;
}

} // namespace

bool drawsBackdropBlur(const graphics::Layer& layer) {
    const auto delegate = layer.delegate();
    const auto* view = dynamic_cast<const ui::VisualEffectView*>(delegate.get());
    return view && view->effect();
}

void paintBackdropBlur(cairo_t* cr, const graphics::Layer& layer, float scale) {
    const auto delegate = layer.delegate();
    const auto* view = dynamic_cast<const ui::VisualEffectView*>(delegate.get());
    cairo_surface_t* target = cairo_get_group_target(cr);
    const PixelBox box = view && view->effect() && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE
                             ? pixelsUnderPath(cr, target)
                             : PixelBox{};
    // A box with pixels also proves that the view and its effect exist, which the tint below
    // relies on.
    if (box.empty()) {
        cairo_new_path(cr);
        return;
    }
    cairo_surface_flush(target);
    const SurfacePtr backdrop = copyOf(target, box);
    // The blur runs on the copy, so target pixels outside the path stay sharp. The radius grows
    // with the scale.
    blurPixels(backdrop.get(), ui::BlurEffect::kBlurRadius * scale);

    cairo_save(cr);
    cairo_clip(cr);
    // The inner save lets the matrix and the SOURCE operator be undone while the clip stays. Were
    // SOURCE still set, the tint would replace the blur instead of covering it.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_set_source_surface(cr, backdrop.get(), box.x0 - offsetX, box.y0 - offsetY);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    const graphics::Color tint = view->effect()->tintColor();
    cairo_set_source_rgba(cr, tint.red, tint.green, tint.blue, tint.alpha);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace render
