#pragma once

#include "platform/graphics/Layer.h"
#include "platform/render/DamageRegion.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace render {

/// Works out which pixels of a window showing a layer tree must be painted again: where each layer that
/// appeared, went, moved, changed its looks or animates was painted last frame and is painted now, with its
/// sublayers and shadow, unless an opaque layer painted after them covers it. Whatever lies under a blur
/// view's damaged part damages the whole blur; a 3-D transform anywhere damages the whole window. Main
/// thread only.
class DamageTracker {
public:
    /// The damage of the frame showing `root`'s tree (the window's origin at its bounds' origin) at media
    /// time `time`, in a window of `window` pixels at `scale` pixels per point: the whole window on the
    /// first frame and after invalidate(). Clears the layers' needsDisplay, as the frame is then painted.
    DamageRegion collect(graphics::Layer& root, double time, float scale, const PixelRect& window);
    /// Makes the next frame damage the whole window.
    void invalidate() { wholeWindow_ = true; }
    /// False when `layer` and its sublayers drew nothing within `damage` in the frame last collected.
    bool mayShow(const graphics::Layer& layer, const DamageRegion& damage) const;

private:
    /// What a layer showed when last collected.
    struct Record {
        std::weak_ptr<const graphics::Layer> layer;
        std::uint64_t frame = 0;
        std::uint64_t changeCount = 0;
        graphics::LayerProperties properties;
        graphics::AffineTransform toWindow;
        graphics::Rect clip = graphics::Rect::null();
        std::vector<const graphics::Layer*> sublayers;
        /// Where the layer itself draws, in its bounds coordinates.
        graphics::Rect ownArea = graphics::Rect::null();
        /// Where it and its sublayers draw in the window, in points.
        graphics::Rect extent = graphics::Rect::null();
    };
    struct Frame;
    struct Visit {
        graphics::Rect extent;
        bool changed;
    };

    Visit visit(graphics::Layer& layer, const graphics::LayerProperties& properties,
                const graphics::AffineTransform& toWindow, const graphics::Rect& clip, Frame& frame);
    Visit visitSublayers(graphics::Layer& layer, const graphics::LayerProperties& properties,
                         const graphics::AffineTransform& toWindow, const graphics::Rect& clip, Frame& frame);
    /// Notes where `layer`, the `painted`th layer of the frame, hides everything painted before it.
    static void addCover(const graphics::LayerProperties& properties,
                         const graphics::AffineTransform& toWindow, const graphics::Rect& clip,
                         std::uint64_t painted, Frame& frame);
    void damageReordered(const std::vector<const graphics::Layer*>& before,
                         const std::vector<const graphics::Layer*>& now, Frame& frame);
    void dropUnvisited(Frame& frame);

    std::unordered_map<const graphics::Layer*, Record> records_;
    std::uint64_t frame_ = 0;
    float scale_ = 0;
    bool wholeWindow_ = true;
};

} // namespace render
