/*
 * Draws a layer tree with Cairo, using presentation values taken at one media time so that a pass
 * shows a single instant. Control goes from the public entries to paintLayerAt, which applies an
 * affine transform or hands over to paintProjected. paintWithEffects then groups for opacity and
 * puts the shadow under the body, and paintBody draws the layer itself and goes back to
 * paintLayerAt for its sublayers. Shadows and projected layers are first drawn on offscreen
 * surfaces by a temporary Painter of the same scale that has no culling. Changes to the context
 * are undone before each step returns.
 */
#include "platform/render/Painter.h"

#include "platform/graphics/MediaClock.h"
#include "platform/render/BackdropBlur.h"
#include "platform/render/ClippedContentsCache.h"
#include "platform/render/ContentsCache.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/ShadowBlur.h"
#include "platform/render/ShadowCache.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace render {

namespace {

// Offscreen passes larger than this per side are not worth their memory.
constexpr int kMaxOffscreenPixels = 4096;
// Antialiased edges and filtered pictures reach this far past a group's extent.
constexpr float kGroupSlack = 1;
// Cells per side of the grid a projected layer is drawn with.
constexpr int kProjectionCells = 16;

using graphics::LayerProperties;

/// Pixels for `points` of an offscreen pass; none when empty, not a number or too large.
std::optional<int> offscreenPixels(float points, float scale) {
    const float pixels = std::ceil(points * scale);
    // Written as a negation so that NaN, which fails every comparison, is turned down along with
    // sizes below one pixel. 100.2 points at scale 2 give 200.4, rounded up to 201 pixels; 3000
    // points at scale 2 exceed the limit and give none.
    if (!(pixels >= 1) || pixels > kMaxOffscreenPixels) {
        return std::nullopt;
    }
    return static_cast<int>(pixels);
}
using graphics::Rect;

// Adds the outline to the context's path and leaves filling, stroking or clipping to the caller.
// The radius is held to half the shorter side, so a 100 by 20 rectangle with radius 30 gets 10 and
// becomes a pill.
void roundedRectPath(cairo_t* cr, const Rect& rect, float radius) {
    const double r =
        std::clamp(static_cast<double>(radius), 0.0, std::min(rect.width(), rect.height()) / 2.0);
    const double x = rect.minX();
    const double y = rect.minY();
    const double w = rect.width();
    const double h = rect.height();
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Without a new sub-path, Cairo would draw a line from the current point to the start of the
    // first arc. The straight sides need no calls of their own, as each arc is joined to the end
    // of the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setSourceColor(cairo_t* cr, const graphics::Color& color, float extraAlpha = 1) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * extraAlpha);
}

bool isVisible(const graphics::Color& color) {
    return color.alpha > 0;
}

/// Rotated or skewed: the user space's axes are not the device's.
bool isTurned(cairo_t* cr) {
    // Scaling, moving and mirroring leave both off-diagonal terms at zero, so they do not count as
    // turned; a quarter turn does, though its edges are still upright.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m.xy != 0 || m.yx != 0;
}

/// The rectangle of the bounds the contents image fills, by the gravity (y grows downwards).
Rect contentsRect(const Rect& bounds, graphics::Size image, graphics::ContentsGravity gravity) {
    using graphics::ContentsGravity;
    const float bw = bounds.width();
    const float bh = bounds.height();
    switch (gravity) {
    case ContentsGravity::Resize:
        return bounds;
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
        // Guards the divisions below: an image without a size has no aspect to keep.
        if (image.width <= 0 || image.height <= 0) {
            return bounds;
        }
        const float sx = bw / image.width;
        const float sy = bh / image.height;
        // The smaller factor fits the whole image in, the larger covers the bounds. For a 50 by 50
        // image in 100 by 50 the factors are 2 and 1: fitting gives 50 by 50 placed 25 to the
        // right, filling gives 100 by 100 starting 25 above the bounds.
        const float s = gravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        const float w = image.width * s;
        const float h = image.height * s;
        return {bounds.minX() + (bw - w) / 2, bounds.minY() + (bh - h) / 2, w, h};
    }
    default:
        break;
    }
    // The remaining gravities keep the image's own size and start out centred; each switch below
    // moves one axis only, so Top stays centred across. An image 60 wide in bounds 40 wide starts
    // at -10 and sticks out on both sides.
    float x = bounds.minX() + (bw - image.width) / 2;
    float y = bounds.minY() + (bh - image.height) / 2;
    switch (gravity) {
    case ContentsGravity::Left:
    case ContentsGravity::TopLeft:
    case ContentsGravity::BottomLeft:
        x = bounds.minX();
        break;
    case ContentsGravity::Right:
    case ContentsGravity::TopRight:
    case ContentsGravity::BottomRight:
        x = bounds.maxX() - image.width;
        break;
    default:
        break;
    }
    switch (gravity) {
    case ContentsGravity::Top:
    case ContentsGravity::TopLeft:
    case ContentsGravity::TopRight:
        y = bounds.minY();
        break;
    case ContentsGravity::Bottom:
    case ContentsGravity::BottomLeft:
    case ContentsGravity::BottomRight:
        y = bounds.maxY() - image.height;
        break;
    default:
        break;
    }
    return {x, y, image.width, image.height};
}

/// Keeps what is painted next off the part of `bounds` that an opaque body with corners of `radius` covers
/// (whole device pixels only): a large panel's shadow is not blended under all of it. Nothing where the
/// user space is turned.
void clipOutCoveredBody(cairo_t* cr, const Rect& bounds, float radius) {
    if (isTurned(cr)) {
        return;
    }
    // Past the rounded corners, and a pixel more for their antialiased edge.
    const Rect inner = bounds.insetBy(std::max(0.0f, radius), std::max(0.0f, radius));
    // Two opposite corners are enough because the user space is not turned. A mirrored axis can
    // swap them, which is why the smaller and larger values are picked again below.
    double x0 = inner.minX(), y0 = inner.minY(), x1 = inner.maxX(), y1 = inner.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // Rounds inwards and gives up one more pixel on each side: an inner edge at 10.3 starts the
    // hole at 12, one at 50.7 ends it at 49. Shadow left under the body costs a little time, while
    // a hole too large would show as a gap.
    const double left = std::ceil(std::min(x0, x1)) + 1;
    const double top = std::ceil(std::min(y0, y1)) + 1;
    const double right = std::floor(std::max(x0, x1)) - 1;
    const double bottom = std::floor(std::max(y0, y1)) - 1;
    if (right <= left || bottom <= top) {
        return;
    }
    // The hole was worked out in device pixels, so the path is built under the identity matrix,
    // and the caller's matrix is put back at the end.
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    cairo_rectangle(cr, std::floor(clipLeft), std::floor(clipTop),
                    std::ceil(clipRight) - std::floor(clipLeft), std::ceil(clipBottom) - std::floor(clipTop));
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    // With the even-odd rule the inner rectangle, lying inside the one around the present clip,
    // counts as outside. The clip therefore becomes everything but the hole, and it stays until
    // the caller's cairo_restore.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_matrix(cr, &user);
}

/// How far a shadow's blur reaches beyond the layer's bounds.
float shadowMargin(const LayerProperties& properties) {
    // A radius of 4 gives a margin of 9 points. The three box passes of blurAlpha spread less than
    // that: at scale 1 and radius 10 they reach 3 times 5, or 15 pixels, inside a margin of 21.
    return std::ceil(std::max(0.0f, properties.shadowRadius) * 2 + 1);
}

// The caller must have checked that contents is set, as it is dereferenced at once.
void paintContents(cairo_t* cr, const LayerProperties& properties) {
    const graphics::Image& image = *properties.contents;
    // The pixel sizes are divisors in the scale further down.
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) {
        return;
    }
    const Rect target = contentsRect(properties.bounds, image.size(), properties.contentsGravity);
    if (!(target.width() > 0) || !(target.height() > 0)) {
        return;
    }
    cairo_save(cr);
    // Holds the painting to the target: cairo_paint fills the whole clip, and the padded pattern
    // would smear the image's edge pixels over everything around it.
    cairo_rectangle(cr, target.minX(), target.minY(), target.width(), target.height());
    cairo_clip(cr);
    // True means the cache has drawn the image; otherwise it is drawn directly below.
    if (ContentsCache::shared().paint(cr, properties.contents, target)) {
        cairo_restore(cr);
        return;
    }
    const SurfacePtr surface = surfaceForImage(image);
    cairo_translate(cr, target.minX(), target.minY());
    // Turns the surface's pixels into points: an image 200 pixels wide on a target 100 points wide
    // is scaled by 0.5.
    cairo_scale(cr, target.width() / image.pixelWidth(), target.height() / image.pixelHeight());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // Filtering at the rim then mixes in repeated edge pixels instead of transparency, which would
    // leave a faint border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void paintBorder(cairo_t* cr, const LayerProperties& properties) {
    // Capped at half the shorter side, so that a border of 8 on a layer 10 by 40 is drawn 5 wide
    // and the strokes of opposite sides meet without crossing.
    const float width =
        std::min(properties.borderWidth, std::min(properties.bounds.width(), properties.bounds.height()) / 2);
    if (!(width > 0) || !isVisible(properties.borderColor)) {
        return;
    }
    // The border lies inside the bounds, its outer edge on the (rounded) outline.
    const Rect inner = properties.bounds.insetBy(width / 2, width / 2);
    // The path runs along the middle of the stroke, so its radius is smaller by half the width:
    // with a corner radius of 8 and a width of 2 the path has 7, and the stroke's outer edge comes
    // out at 8.
    roundedRectPath(cr, inner, std::max(0.0f, properties.cornerRadius - width / 2));
    setSourceColor(cr, properties.borderColor);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

/// The transform from the layer's bounds coordinates to its superlayer's, in 3-D.
graphics::Transform3D fullTransform(const LayerProperties& p) {
    // The anchor is a fraction of the bounds, and the transform has to turn and scale about it. So
    // the anchor is moved to the origin first, and to the layer's position last. In bounds of 100
    // by 50 at the origin, an anchor of (0.5, 0.5) is the point (50, 25), and that point lands on
    // the position.
    const float anchorX = p.bounds.origin.x + p.anchorPoint.x * p.bounds.size.width;
    const float anchorY = p.bounds.origin.y + p.anchorPoint.y * p.bounds.size.height;
    return graphics::Transform3D::makeTranslation(-anchorX, -anchorY, 0)
        .concatenating(p.transform)
        .concatenating(graphics::Transform3D::makeTranslation(p.position.x, p.position.y, 0));
}

// A point after the perspective division; x and y mean nothing unless inFront is true.
struct Projected {
    double x;
    double y;
    bool inFront;
};

Projected project(const graphics::Transform3D& m, double x, double y) {
    // The point is a row vector with z = 0, so the matrix's third row plays no part, and the
    // resulting depth is not needed either.
    const double px = x * m.m11 + y * m.m21 + m.m41;
    const double py = x * m.m12 + y * m.m22 + m.m42;
    const double pw = x * m.m14 + y * m.m24 + m.m44;
    // A weight at or below zero belongs to a point level with the eye or behind it, where the
    // division would fail or mirror the point. For a weight of 2, a px of 100 becomes 50.
    if (!(pw > 1e-6)) {
        return {0, 0, false};
    }
    return {px / pw, py / pw, true};
}

/// Paints the triangle (s0, s1, s2) of the source surface (in points) onto (d0, d1, d2).
void paintTriangle(cairo_t* cr, cairo_pattern_t* source, float scale, const std::array<double, 6>& s,
                   const std::array<double, 6>& d) {
    // The affine map taking the source triangle onto the destination one.
    const double sx1 = s[2] - s[0], sy1 = s[3] - s[1], sx2 = s[4] - s[0], sy2 = s[5] - s[1];
    const double dx1 = d[2] - d[0], dy1 = d[3] - d[1], dx2 = d[4] - d[0], dy2 = d[5] - d[1];
    // Twice the signed area of the source triangle. With no area there is no map to solve for, and
    // nothing to paint.
    const double det = sx1 * sy2 - sx2 * sy1;
    if (std::abs(det) < 1e-12) {
        return;
    }
    // Cramer's rule on the two edges leaving the first corner. Source edges (10, 0) and (0, 10)
    // going to (20, 0) and (0, 10) give a determinant of 100, a = 2, dd = 1 and b = c = 0: twice
    // as wide, equally high.
    const double a = (dx1 * sy2 - dx2 * sy1) / det;
    const double c = (dx2 * sx1 - dx1 * sx2) / det;
    const double b = (dy1 * sy2 - dy2 * sy1) / det;
    const double dd = (dy2 * sx1 - dy1 * sx2) / det;
    cairo_matrix_t map;
    // The last two values are the translation that puts the first source corner exactly on the
    // first destination corner.
    cairo_matrix_init(&map, a, b, c, dd, d[0] - a * s[0] - c * s[1], d[1] - b * s[0] - dd * s[1]);
    cairo_save(cr);
    cairo_move_to(cr, d[0], d[1]);
    cairo_line_to(cr, d[2], d[3]);
    cairo_line_to(cr, d[4], d[5]);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The clip has to be set before this, since the triangle is given in destination coordinates.
    // From here on the user space is the source's, and the scale below turns its points into
    // surface pixels.
    cairo_transform(cr, &map);
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_set_source(cr, source);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace

// The pointers are borrowed from the layer's own list, so use them only while that list is
// unchanged. Being stable, the sort turns z positions 0, 5, 0 into first, third, second.
std::vector<graphics::Layer*> Painter::sublayersInDrawingOrder(const graphics::Layer& layer) {
    std::vector<graphics::Layer*> order;
    order.reserve(layer.sublayers().size());
    for (const graphics::LayerPtr& sublayer : layer.sublayers()) {
        order.push_back(sublayer.get());
    }
    std::stable_sort(order.begin(), order.end(), [](const graphics::Layer* a, const graphics::Layer* b) {
        return a->zPosition() < b->zPosition();
    });
    return order;
}

namespace {

/// Where `layer` and its sublayers may draw, in its bounds coordinates; none when a sublayer is projected,
/// as no rectangle is sure to hold it then.
std::optional<Rect> treeExtent(const graphics::Layer& layer, const LayerProperties& properties, double time) {
    // Starts from the null rectangle, so that a layer without visible sublayers adds nothing to
    // its own area.
    Rect sublayers = Rect::null();
    for (const graphics::LayerPtr& sublayer : layer.sublayers()) {
        const LayerProperties shown = sublayer->presentationAt(time);
        // The same test as in paintLayerAt; a sublayer that is not drawn must not enlarge the
        // extent.
        if (shown.hidden || !(shown.opacity > 0)) {
            continue;
        }
        if (!shown.transform.isAffine()) {
            return std::nullopt;
        }
        // Reuses the values already fetched for this time, and passes a projected layer found at
        // any depth straight up to the caller.
        const std::optional<Rect> inner = treeExtent(*sublayer, shown, time);
        if (!inner) {
            return std::nullopt;
        }
        sublayers = sublayers.unionWith(inner->applying(shown.transformToSuperlayer()));
    }
    // The mask cuts only the sublayers here; the layer's own shadow lies outside the bounds and
    // still counts.
    if (properties.masksToBounds) {
        sublayers = sublayers.intersection(properties.bounds);
    }
    return Painter::ownPaintedArea(layer, properties).unionWith(sublayers);
}

} // namespace

// Zero, negative, infinite and NaN scales become 1, because the scale is later both a factor and a
// divisor.
Painter::Painter(float scale) : scale_(scale > 0 && std::isfinite(scale) ? scale : 1) {}

void Painter::paintLayer(cairo_t* cr, const graphics::Layer& layer) const {
    // The clock is read once and handed down, so that all layers of the tree are shown at the same
    // moment of their animations.
    const double time = graphics::MediaClock::now();
    paintLayerAt(cr, layer, layer.presentationAt(time), time);
}

void Painter::paintLayerInOwnBounds(cairo_t* cr, const graphics::Layer& layer) const {
    paintLayerInOwnBounds(cr, layer, graphics::MediaClock::now());
}

// The culling is not asked about this top layer, only about its sublayers, because the call goes
// past paintLayerAt.
void Painter::paintLayerInOwnBounds(cairo_t* cr, const graphics::Layer& layer, double time) const {
    const LayerProperties properties = layer.presentationAt(time);
    if (properties.hidden || !(properties.opacity > 0)) {
        return;
    }
    cairo_save(cr);
    // Brings the bounds' corner to the context's origin: with bounds starting at (10, 20), the
    // point (10, 20) is drawn at (0, 0).
    cairo_translate(cr, -properties.bounds.minX(), -properties.bounds.minY());
    paintWithEffects(cr, layer, properties, time);
    cairo_restore(cr);
}

bool Painter::drawsShadow(const LayerProperties& properties) {
    return properties.shadowOpacity > 0 && isVisible(properties.shadowColor);
}

// An upper limit, not an exact shape: masksToBounds is not looked at, so contents larger than the
// bounds count in full even where paintBody will clip them.
Rect Painter::ownPaintedArea(const graphics::Layer& layer, const LayerProperties& properties) {
    const Rect& bounds = properties.bounds;
    Rect area = bounds;
    if (properties.contents && properties.contents->pixelWidth() > 0 &&
        properties.contents->pixelHeight() > 0) {
        area = area.unionWith(contentsRect(bounds, properties.contents->size(), properties.contentsGravity));
    }
    if (const std::shared_ptr<graphics::LayerDelegate> delegate = layer.delegate()) {
        if (const auto* view = dynamic_cast<const ui::View*>(delegate.get())) {
            area = area.unionWith(TextPainter::textExtentOfView(*view, bounds));
        }
    }
    if (drawsShadow(properties)) {
        const float margin = shadowMargin(properties);
        // Negative insets grow the rectangle. With radius 4 the margin is 9, so bounds from 0 to
        // 100 in height and an offset of 3 downwards give a shadow from -6 to 112.
        area = area.unionWith(bounds.insetBy(-margin, -margin)
                                  .offsetBy(properties.shadowOffset.width, properties.shadowOffset.height));
    }
    return area;
}

void Painter::paintLayerAt(cairo_t* cr, const graphics::Layer& layer, const LayerProperties& properties,
                           double time) const {
    // Skipping a layer skips its whole subtree, so the culling must answer for the sublayers too.
    // With no culling set, everything may show.
    if (properties.hidden || !(properties.opacity > 0) || (mayShow_ && !mayShow_(layer))) {
        return;
    }
    if (!properties.transform.isAffine()) {
        paintProjected(cr, layer, properties, time);
        return;
    }
    const graphics::AffineTransform t = properties.transformToSuperlayer();
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // A collapsed transform (scale 0) shows nothing; Cairo would refuse it.
    cairo_matrix_t inverse = matrix;
    // The inversion overwrites its argument, hence the copy. Giving a singular matrix to
    // cairo_transform would put the context in an error state, and nothing painted after it would
    // appear.
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_save(cr);
    cairo_transform(cr, &matrix);
    paintWithEffects(cr, layer, properties, time);
    cairo_restore(cr);
}

// Expects the user space to be the layer's bounds coordinates already.
void Painter::paintWithEffects(cairo_t* cr, const graphics::Layer& layer, const LayerProperties& properties,
                               double time) const {
    const float opacity = paintedOpacity(layer, properties);
    const bool grouped = opacity < 1;
    if (grouped) {
        cairo_save(cr);
        // The group is as large as the clip: kept to the tree's extent, a dimmed button does not clear and
        // blend a window's worth of pixels.
        if (const std::optional<Rect> extent = treeExtent(layer, properties, time)) {
            const Rect slack = extent->insetBy(-kGroupSlack, -kGroupSlack);
            cairo_rectangle(cr, slack.minX(), slack.minY(), slack.width(), slack.height());
            cairo_clip(cr);
        }
        // The group makes the tree fade as one picture. Faded one by one, overlapping sublayers
        // would show through each other.
        cairo_push_group(cr);
    }
    // The shadow goes first to lie under the body, and inside the group so that it fades with it.
    if (drawsShadow(properties)) {
        paintShadow(cr, layer, properties, time);
    }
    paintBody(cr, layer, properties, time);
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
        // Drops the clip to the extent, which must last until the group has been painted back.
        cairo_restore(cr);
    }
}

float Painter::paintedOpacity(const graphics::Layer& layer, const LayerProperties& properties) {
    // A disabled control shows that it takes no clicks: it and what it holds are drawn faded.
    if (const std::shared_ptr<graphics::LayerDelegate> delegate = layer.delegate()) {
        if (const auto* control = dynamic_cast<const ui::Control*>(delegate.get());
            control && !control->isEnabled()) {
            // An opacity of 0.5 becomes 0.2. Groups nest, so a disabled control inside another
            // disabled one is faded by both.
            return properties.opacity * kDisabledOpacity;
        }
    }
    return properties.opacity;
}

// Paints from back to front: backdrop, background, contents, text, sublayers, border. The layer's
// own opacity and shadow are left to paintWithEffects, which lets paintShadow use this for the
// bare shape.
void Painter::paintBody(cairo_t* cr, const graphics::Layer& layer, const LayerProperties& properties,
                        double time) const {
    const Rect& bounds = properties.bounds;
    if (drawsBackdropBlur(layer)) {
        // The outline is left as the current path for paintBackdropBlur.
        roundedRectPath(cr, bounds, properties.cornerRadius);
        paintBackdropBlur(cr, layer, scale_);
    }
    if (isVisible(properties.backgroundColor)) {
        roundedRectPath(cr, bounds, properties.cornerRadius);
        setSourceColor(cr, properties.backgroundColor);
        cairo_fill(cr);
    }
    // Limits the mask to contents, text and sublayers; it is lifted again before the border.
    cairo_save(cr);
    bool contentsPainted = false;
    if (properties.masksToBounds) {
        // Turning, the clipped contents are painted once into pixels of their own and shown from there.
        contentsPainted = properties.contents && isTurned(cr) && layer.hasRunningAnimations() &&
                          ClippedContentsCache::shared().paint(cr, properties, [&](cairo_t* offscreen) {
                              roundedRectPath(offscreen, bounds, properties.cornerRadius);
                              cairo_clip(offscreen);
                              paintContents(offscreen, properties);
                          });
        // Needed even when the cache has drawn the contents, since the text and sublayers that
        // follow must be masked as well.
        roundedRectPath(cr, bounds, properties.cornerRadius);
        cairo_clip(cr);
    }
    if (properties.contents && !contentsPainted) {
        paintContents(cr, properties);
    }
    if (const std::shared_ptr<graphics::LayerDelegate> delegate = layer.delegate()) {
        if (const auto* view = dynamic_cast<const ui::View*>(delegate.get())) {
            TextPainter::paintTextOfView(cr, *view, bounds);
        }
    }
    for (const graphics::Layer* sublayer : sublayersInDrawingOrder(layer)) {
        paintLayerAt(cr, *sublayer, sublayer->presentationAt(time), time);
    }
    cairo_restore(cr);
    // Comes after the sublayers so that it lies over them, and after the restore so that the mask
    // does not cut its antialiased outer edge a second time.
    paintBorder(cr, properties);
}

void Painter::paintShadow(cairo_t* cr, const graphics::Layer& layer, const LayerProperties& properties,
                          double time) const {
    // The shadow takes the shape of everything the layer draws: its body's alpha, blurred.
    const Rect& bounds = properties.bounds;
    const float margin = shadowMargin(properties);
    // Bounds of 100 by 40 with radius 4 need 118 by 58 points, which is 236 by 116 pixels at scale
    // 2. If either side passes the limit, the layer is drawn without a shadow.
    const std::optional<int> width = offscreenPixels(bounds.width() + 2 * margin, scale_);
    const std::optional<int> height = offscreenPixels(bounds.height() + 2 * margin, scale_);
    if (!width || !height) {
        return;
    }
    cairo_surface_t* mask =
        ShadowCache::shared().mask(layer, properties, scale_, *width, *height, [&](cairo_surface_t* surface) {
            {
                const ContextPtr offscreen(cairo_create(surface));
                cairo_scale(offscreen.get(), scale_, scale_);
                // Puts the bounds' corner one margin in from the surface's corner, leaving room
                // for the blur on all sides.
                cairo_translate(offscreen.get(), margin - bounds.minX(), margin - bounds.minY());
                LayerProperties body = properties;
                body.shadowOpacity = 0;
                // Offscreen, everything is drawn: the culling speaks of the window's pixels.
                Painter(scale_).paintBody(offscreen.get(), layer, body, time);
            }
            // The blur counts in pixels, so the radius is scaled. It works on the surface's memory
            // directly, which is why the block above ends the drawing context first.
            blurAlpha(surface, std::max(0.0f, properties.shadowRadius) * scale_);
        });
    cairo_save(cr);
    // Only a fully opaque background hides the shadow beneath it; through anything less, the
    // missing part would be seen.
    if (properties.backgroundColor.alpha >= 1 && !drawsBackdropBlur(layer)) {
        clipOutCoveredBody(cr, bounds, properties.cornerRadius);
    }
    // Undoes the margin built into the mask and adds the shadow's offset; the scale after it turns
    // mask pixels back into points.
    cairo_translate(cr, bounds.minX() - margin + properties.shadowOffset.width,
                    bounds.minY() - margin + properties.shadowOffset.height);
    cairo_scale(cr, 1.0 / scale_, 1.0 / scale_);
    setSourceColor(cr, properties.shadowColor, std::clamp(properties.shadowOpacity, 0.0f, 1.0f));
    cairo_pattern_t* shape = cairo_pattern_create_for_surface(mask);
    // Soft already, a turning layer's shadow looks the same from the nearest pixel at a fraction of the
    // cost of filtering it every frame.
    if (isTurned(cr) && layer.hasRunningAnimations()) {
        cairo_pattern_set_filter(shape, CAIRO_FILTER_NEAREST);
    }
    // Paints the shadow colour through the mask's alpha. Only the pattern made here is destroyed;
    // the mask itself is not released in this method.
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
    cairo_restore(cr);
}

// Leaves the context in the superlayer's coordinates, as the projected points already include the
// layer's position.
void Painter::paintProjected(cairo_t* cr, const graphics::Layer& layer, const LayerProperties& properties,
                             double time) const {
    // Drawn flat into an offscreen surface, then mapped onto the projected quad cell by cell: each cell's
    // two triangles take an affine slice of the perspective.
    const Rect& bounds = properties.bounds;
    // The surface covers just the bounds, with no margin, so what the layer draws outside them
    // does not appear in the projection.
    const std::optional<int> width = offscreenPixels(bounds.width(), scale_);
    const std::optional<int> height = offscreenPixels(bounds.height(), scale_);
    if (!width || !height) {
        return;
    }
    const graphics::Transform3D transform = fullTransform(properties);
    const auto corner = [&](int i, int j) {
        return project(transform, bounds.minX() + bounds.width() * i / kProjectionCells,
                       bounds.minY() + bounds.height() * j / kProjectionCells);
    };
    std::vector<Projected> grid;
    grid.reserve((kProjectionCells + 1) * (kProjectionCells + 1));
    // Stored row by row, 17 points to a row, which the lookup further down relies on: column 3 of
    // row 2 is at 2 * 17 + 3 = 37.
    for (int j = 0; j <= kProjectionCells; ++j) {
        for (int i = 0; i <= kProjectionCells; ++i) {
            grid.push_back(corner(i, j));
            // Some of the layer lies behind the eye: nothing sensible to show.
            if (!grid.back().inFront) {
                // Leaves before the surface is made or the context touched, so there is nothing to
                // undo.
                return;
            }
        }
    }
    const SurfacePtr flat = makeImageSurface(*width, *height);
    {
        const ContextPtr offscreen(cairo_create(flat.get()));
        cairo_scale(offscreen.get(), scale_, scale_);
        LayerProperties body = properties;
        // The layer's own opacity is applied once, at the end. A disabled control is still faded
        // in here: with an opacity of 0.5 it is drawn at 0.4 offscreen and then at 0.5, which
        // makes 0.2.
        body.opacity = 1;
        cairo_translate(offscreen.get(), -bounds.minX(), -bounds.minY());
        Painter(scale_).paintWithEffects(offscreen.get(), layer, body, time);
    }
    cairo_pattern_t* source = cairo_pattern_create_for_surface(flat.get());
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    const bool grouped = properties.opacity < 1;
    if (grouped) {
        cairo_push_group(cr);
    }
    // Without antialiasing the triangles share their edges exactly, so no seams show between them.
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    // Set after the group is pushed and put back before it is popped, so the change stays within
    // the same saved state.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double cellWidth = static_cast<double>(bounds.width()) / kProjectionCells;
    const double cellHeight = static_cast<double>(bounds.height()) / kProjectionCells;
    const auto at = [&](int i, int j) {
        return grid[static_cast<std::size_t>(j * (kProjectionCells + 1) + i)];
    };
    for (int j = 0; j < kProjectionCells; ++j) {
        for (int i = 0; i < kProjectionCells; ++i) {
            // Source corners are in points from the bounds' corner, matching the offscreen
            // translation: with bounds 160 wide a cell is 10 wide, and cell 3 runs from 30 to 40.
            const double x0 = i * cellWidth, y0 = j * cellHeight, x1 = x0 + cellWidth, y1 = y0 + cellHeight;
            const Projected p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
            // The two triangles share the diagonal from p10 to p01, so together they cover the
            // cell once. Both list their source and destination corners in the same order, as
            // paintTriangle pairs them by place.
            paintTriangle(cr, source, scale_, {x0, y0, x1, y0, x0, y1},
                          {p00.x, p00.y, p10.x, p10.y, p01.x, p01.y});
            paintTriangle(cr, source, scale_, {x1, y0, x1, y1, x0, y1},
                          {p10.x, p10.y, p11.x, p11.y, p01.x, p01.y});
        }
    }
    cairo_set_antialias(cr, antialias);
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, properties.opacity);
    }
    cairo_pattern_destroy(source);
}

} // namespace render
