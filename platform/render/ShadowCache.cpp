/*
 * Keeps one blurred shadow mask per layer and draws it again only when something it was drawn from
 * has changed. A lookup condenses the layer's state and the change counts below it into a
 * signature and compares that with the one stored beside the mask. On a mismatch the caller's
 * callback draws into a fresh surface, whose alpha is copied into an A8 surface and stored. The
 * cache keeps the surfaces; callers get a raw pointer that a later call may invalidate.
 */
#include "platform/render/ShadowCache.h"

#include <cstdint>

namespace render {

namespace {

/// The alpha channel of an ARGB32 surface as an A8 surface: a colour masked through A8 pixels takes
/// Cairo's quick road, through ARGB32 ones its general one, several times slower.
SurfacePtr alphaOf(cairo_surface_t* argb) {
    // Drawing still pending in Cairo must reach memory before the pixels are read directly.
    cairo_surface_flush(argb);
    const int width = cairo_image_surface_get_width(argb);
    const int height = cairo_image_surface_get_height(argb);
    SurfacePtr alpha(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    const unsigned char* from = cairo_image_surface_get_data(argb);
    unsigned char* to = cairo_image_surface_get_data(alpha.get());
    const int fromStride = cairo_image_surface_get_stride(argb);
    // Rows are padded differently per format: 5 pixels take 20 bytes in ARGB32 but 8 in A8, so
    // each surface steps by its own stride.
    const int toStride = cairo_image_surface_get_stride(alpha.get());
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(from + static_cast<std::ptrdiff_t>(y) * fromStride);
        unsigned char* out = to + static_cast<std::ptrdiff_t>(y) * toStride;
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<unsigned char>(row[x] >> 24);
    }
    cairo_surface_mark_dirty(alpha.get());
    return alpha;
}

/// Adds up the change counts of the sublayers below `layer`; false when one of them animates.
bool addSublayerChanges(const graphics::Layer& layer, std::uint64_t& changes, std::size_t& layers) {
    for (const graphics::LayerPtr& sublayer : layer.sublayers()) {
        // A partial sum is left behind on false, so the totals count only after true.
        if (sublayer->hasRunningAnimations())
            return false;
        changes += sublayer->changeCount();
        ++layers;
        if (!addSublayerChanges(*sublayer, changes, layers))
            return false;
    }
    return true;
}

} // namespace

ShadowCache& ShadowCache::shared() {
    static ShadowCache cache;
    return cache;
}

std::optional<ShadowCache::Signature> ShadowCache::signatureOf(const graphics::Layer& layer,
                                                               const graphics::LayerProperties& properties,
                                                               float scale, int width, int height) {
    std::uint64_t changes = layer.changeCount();
    // Starts at 1 for the layer itself. The count tells apart trees whose change counts add up to
    // the same sum.
    std::size_t layers = 1;
    if (!addSublayerChanges(layer, changes, layers))
        return std::nullopt;
    return Signature{changes,
                     layers,
                     properties.bounds,
                     properties.cornerRadius,
                     properties.backgroundColor,
                     properties.borderColor,
                     properties.borderWidth,
                     properties.masksToBounds,
                     properties.contents.get(),
                     properties.shadowRadius,
                     scale,
                     width,
                     height};
}

cairo_surface_t* ShadowCache::mask(const graphics::Layer& layer, const graphics::LayerProperties& properties,
                                   float scale, int width, int height, const MaskMaker& make) {
    const std::optional<Signature> signature = signatureOf(layer, properties, scale, width, height);
    auto found = entries_.find(&layer);
    // A new layer may live where a gone one did.
    if (found != entries_.end() && found->second.layer.lock().get() != &layer) {
        entries_.erase(found);
        found = entries_.end();
    }
    // An empty signature must not match: two empty optionals compare equal, which would freeze the
    // mask while a sublayer animates.
    if (found != entries_.end() && signature && found->second.signature == signature)
        return found->second.mask.get();
    if (found == entries_.end()) {
        if (entries_.size() >= kCapacity)
            entries_.clear();
        found = entries_.emplace(&layer, Entry{layer.weak_from_this(), std::nullopt, nullptr}).first;
    }
    Entry& entry = found->second;
    const SurfacePtr drawn = makeImageSurface(width, height);
    make(drawn.get());
    entry.mask = alphaOf(drawn.get());
    // Set only after drawing, so an exception from `make` cannot pair the new signature with the
    // old mask.
    entry.signature = signature;
    return entry.mask.get();
}

} // namespace render
