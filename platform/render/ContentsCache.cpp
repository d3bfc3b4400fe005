/*
 * Paints images that are shown smaller than their pixel size from kept, already reduced copies.
 * paint() works out the size in device pixels, and resampled() finds or makes the copy for that
 * image and size. The map finds entries and the list orders them by use, so both must change
 * together. When paint() returns false nothing has been drawn, and the caller has to paint the
 * image itself.
 */
#include "platform/render/ContentsCache.h"

#include <cmath>

namespace render {

namespace {

// Absorbs floating-point error in the pixel tests: 20.0004 counts as whole, 20.01 does not.
constexpr double kPixelSlack = 1e-3;

bool isWhole(double value) {
    return std::abs(value - std::round(value)) < kPixelSlack;
}

} // namespace

ContentsCache& ContentsCache::shared() {
    static ContentsCache cache;
    return cache;
}

// The cache owns the returned surface, and a later call may evict it, so it is for immediate use.
cairo_surface_t* ContentsCache::resampled(const graphics::ImagePtr& image, int width, int height) {
    const Key key{image.get(), width, height};
    if (auto found = entries_.find(key); found != entries_.end()) {
        // A new image may live where a gone one did.
        if (found->second.image.lock() == image) {
            // Splicing moves the list node without invalidating the iterator stored in the entry.
            uses_.splice(uses_.begin(), uses_, found->second.use);
            return found->second.surface.get();
        }
        uses_.erase(found->second.use);
        entries_.erase(found);
    }
    SurfacePtr surface = makeImageSurface(width, height);
    {
        const SurfacePtr source = surfaceForImage(*image);
        const ContextPtr cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), static_cast<double>(width) / image->pixelWidth(),
                    static_cast<double>(height) / image->pixelHeight());
        cairo_set_source_surface(cr.get(), source.get(), 0, 0);
        // Without padding, samples past the image's border would be transparent and fade the
        // edges.
        cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        cairo_paint(cr.get());
    }
    uses_.push_front(key);
    cairo_surface_t* result = surface.get();
    entries_[key] = Entry{image, std::move(surface), uses_.begin()};
    // The new key is at the front and eviction takes from the back, so the result survives while
    // the capacity is at least one.
    while (entries_.size() > kCapacity) {
        entries_.erase(uses_.back());
        uses_.pop_back();
    }
    return result;
}

bool ContentsCache::paint(cairo_t* cr, const graphics::ImagePtr& image, const graphics::Rect& target) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The length of each matrix column gives the scale even when turned: at scale 2 and 90
    // degrees, xx is 0 and yx is 2, so 30 units still make 60 pixels.
    const double width = std::round(std::hypot(m.xx, m.yx) * target.width());
    const double height = std::round(std::hypot(m.xy, m.yy) * target.height());
    // Filtering up is cheap, and a picture too small to see is not worth keeping.
    if (width < 1 || height < 1 || (width >= image->pixelWidth() && height >= image->pixelHeight()))
        return false;
    cairo_surface_t* surface = resampled(image, static_cast<int>(width), static_cast<int>(height));
    double x = target.minX();
    double y = target.minY();
    cairo_user_to_device(cr, &x, &y);
    cairo_save(cr);
    // Copying pixel for pixel needs an upright, unmirrored matrix, a whole-pixel origin and a
    // whole-pixel size. At scale 2, an x of 10.25 lands on 20.5 and takes the filtered branch.
    const bool onWholePixels = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 && isWhole(x) && isWhole(y) &&
                               std::abs(m.xx * target.width() - width) < kPixelSlack &&
                               std::abs(m.yy * target.height() - height) < kPixelSlack;
    if (onWholePixels) {
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, surface, std::round(x), std::round(y));
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    } else {
        cairo_translate(cr, target.minX(), target.minY());
        // Maps the copy's pixels back to user units: 60 pixels for a width of 30 gives 0.5.
        cairo_scale(cr, target.width() / width, target.height() / height);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    }
    // With padding, the paint fills the whole current clip and stretches edge pixels past the
    // target, so the caller's clip is what bounds the picture.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

} // namespace render
