#pragma once

#include "platform/graphics/Layer.h"
#include "platform/render/DamageRegion.h"
#include "platform/render/DamageTracker.h"
#include "platform/render/ImageSurface.h"

#include <cstdint>

namespace render {

/// A window's pixels, kept from frame to frame: each paint repaints only the part of the layer tree that
/// changed since the last one (all of it at first). Uncovered parts of the window are black.
class WindowCanvas {
public:
    WindowCanvas(int pixelWidth, int pixelHeight, float scale);

    /// Repaints what changed of `root`'s tree, as it is at media time `time`; the pixels painted.
    const DamageRegion& paint(graphics::Layer& root, double time);
    /// Makes the next paint repaint everything.
    void invalidate() { tracker_.invalidate(); }

    /// The ARGB32 pixels.
    cairo_surface_t* surface() const { return surface_.get(); }
    float scale() const { return scale_; }
    /// Device pixels painted since the canvas was made.
    std::uint64_t pixelsPainted() const { return pixelsPainted_; }

private:
    SurfacePtr surface_;
    float scale_;
    DamageTracker tracker_;
    DamageRegion damage_;
    std::uint64_t pixelsPainted_ = 0;
};

} // namespace render
