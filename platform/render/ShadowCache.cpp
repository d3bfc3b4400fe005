#include "platform/render/ShadowCache.h"

namespace render {

namespace {

/// Adds up the change counts of the sublayers below `layer`; false when one of them animates.
bool addSublayerChanges(const graphics::Layer& layer, std::uint64_t& changes, std::size_t& layers) {
    for (const graphics::LayerPtr& sublayer : layer.sublayers()) {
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
    if (found != entries_.end() && signature && found->second.signature == signature)
        return found->second.mask.get();
    if (found == entries_.end()) {
        if (entries_.size() >= kCapacity)
            entries_.clear();
        found = entries_.emplace(&layer, Entry{layer.weak_from_this(), std::nullopt, nullptr}).first;
    }
    Entry& entry = found->second;
    entry.mask = makeImageSurface(width, height);
    make(entry.mask.get());
    entry.signature = signature;
    return entry.mask.get();
}

} // namespace render
