#include "platform/render/ClippedContentsCache.h"

#include <cmath>

namespace render {

namespace {

// Kept pictures larger than this per side are not worth their memory.
constexpr int kMaxPixels = 4096;
// Device pixels per point from which a pixel's step is too small to see on a moving picture; turned, a 2×
// matrix's scale comes out a hair either side of 2.
constexpr double kDenseScale = 2 - 1e-3;

long hundredths(float points) {
    return std::lround(static_cast<double>(points) * 100);
}

} // namespace

ClippedContentsCache& ClippedContentsCache::shared() {
    static ClippedContentsCache cache;
    return cache;
}

cairo_surface_t* ClippedContentsCache::drawn(const graphics::LayerProperties& properties, const Key& key,
                                             const Drawing& draw) {
    if (auto found = entries_.find(key); found != entries_.end()) {
        // A new image may live where a gone one did.
        if (found->second.image.lock() == properties.contents) {
            uses_.splice(uses_.begin(), uses_, found->second.use);
            return found->second.surface.get();
        }
        uses_.erase(found->second.use);
        entries_.erase(found);
    }
    const int width = std::get<1>(key);
    const int height = std::get<2>(key);
    SurfacePtr surface = makeImageSurface(width, height);
    {
        const ContextPtr cr(cairo_create(surface.get()));
        const graphics::Rect& bounds = properties.bounds;
        cairo_scale(cr.get(), width / bounds.width(), height / bounds.height());
        cairo_translate(cr.get(), -bounds.minX(), -bounds.minY());
        draw(cr.get());
    }
    cairo_surface_flush(surface.get());
    uses_.push_front(key);
    cairo_surface_t* result = surface.get();
    entries_[key] = Entry{properties.contents, std::move(surface), uses_.begin()};
    while (entries_.size() > kCapacity) {
        entries_.erase(uses_.back());
        uses_.pop_back();
    }
    return result;
}

bool ClippedContentsCache::paint(cairo_t* cr, const graphics::LayerProperties& properties,
                                 const Drawing& draw) {
    const graphics::Rect& bounds = properties.bounds;
    if (!properties.contents || !(bounds.width() > 0) || !(bounds.height() > 0)) {
        return false;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // On a coarser display the steps would show: there the picture is filtered through the clip.
    if (std::hypot(m.xx, m.yx) < kDenseScale) {
        return false;
    }
    // Kept at the pixel density it is shown at, whichever way it is turned.
    const double width = std::round(std::hypot(m.xx, m.yx) * bounds.width());
    const double height = std::round(std::hypot(m.xy, m.yy) * bounds.height());
    if (!(width >= 1) || !(height >= 1) || width > kMaxPixels || height > kMaxPixels) {
        return false;
    }
    const Key key{properties.contents.get(),
                  static_cast<int>(width),
                  static_cast<int>(height),
                  hundredths(bounds.width()),
                  hundredths(bounds.height()),
                  hundredths(properties.cornerRadius),
                  static_cast<int>(properties.contentsGravity)};
    cairo_surface_t* surface = drawn(properties, key, draw);
    cairo_save(cr);
    cairo_translate(cr, bounds.minX(), bounds.minY());
    cairo_scale(cr, bounds.width() / width, bounds.height() / height);
    cairo_set_source_surface(cr, surface, 0, 0);
    // The nearest pixel, and the kept picture's own transparent outside for the outline: one composite
    // of a fraction of the cost of filtering, or of filling the turned outline row by row, and their small
    // steps do not show on a moving picture.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

} // namespace render
