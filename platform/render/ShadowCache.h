#pragma once

#include "platform/graphics/Layer.h"
#include "platform/render/ImageSurface.h"

#include <cairo.h>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace render {

/// The blurred shadow masks of the last frame, per layer, so that a shadow whose layer and sublayers
/// did not change is not blurred again. Main thread only.
class ShadowCache {
public:
    static constexpr std::size_t kCapacity = 64;
    /// Draws the body's alpha into the cleared ARGB32 surface and blurs it.
    using MaskMaker = std::function<void(cairo_surface_t* mask)>;

    static ShadowCache& shared();

    /// The mask (A8) of `layer` (shown as `properties`) at `scale`, `width` × `height` pixels: the one kept
    /// from an earlier frame while nothing it depends on changed, else a new one from `make`. Valid
    /// until the next call.
    cairo_surface_t* mask(const graphics::Layer& layer, const graphics::LayerProperties& properties,
                          float scale, int width, int height, const MaskMaker& make);

private:
    /// What a mask depends on; none while a sublayer animates (the mask then changes every frame).
    struct Signature {
        std::uint64_t changes;
        std::size_t layers;
        graphics::Rect bounds;
        float cornerRadius;
        graphics::Color backgroundColor;
        graphics::Color borderColor;
        float borderWidth;
        bool masksToBounds;
        const graphics::Image* contents;
        float shadowRadius;
        float scale;
        int width;
        int height;
        bool operator==(const Signature&) const = default;
    };
    struct Entry {
        std::weak_ptr<const graphics::Layer> layer;
        std::optional<Signature> signature;
        SurfacePtr mask;
    };

    static std::optional<Signature> signatureOf(const graphics::Layer& layer,
                                                const graphics::LayerProperties& properties, float scale,
                                                int width, int height);

    std::map<const graphics::Layer*, Entry> entries_;
};

} // namespace render
