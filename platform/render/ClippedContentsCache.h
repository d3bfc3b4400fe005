#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/LayerProperties.h"
#include "platform/render/ImageSurface.h"

#include <cairo.h>
#include <functional>
#include <list>
#include <map>
#include <tuple>

namespace render {

/// The picture of a layer that clips its contents to its (rounded) bounds, drawn once into pixels of its
/// own and kept, so that a turning layer (a wobble) shows it with one cheap transformed paint instead of a
/// filtered paint through a turned clip every frame. Main thread only.
class ClippedContentsCache {
public:
    static constexpr std::size_t kCapacity = 16;

    static ClippedContentsCache& shared();

    /// Draws the clipped contents into a context whose user space is the layer's bounds coordinates.
    using Drawing = std::function<void(cairo_t*)>;

    /// Paints the contents of a moving (animating) layer shown as `properties`, clipped to its rounded
    /// bounds by `draw`, in the context's user space (the layer's bounds coordinates); false when the
    /// caller had better paint them through a clip itself, as on a display of less than two pixels a
    /// point.
    bool paint(cairo_t* cr, const graphics::LayerProperties& properties, const Drawing& draw);

private:
    /// The picture, the pixel size it is kept at, the bounds' size in hundredths of points, the corner
    /// radius in hundredths, the gravity.
    using Key = std::tuple<const graphics::Image*, int, int, long, long, long, int>;
    struct Entry {
        std::weak_ptr<const graphics::Image> image;
        SurfacePtr surface;
        std::list<Key>::iterator use;
    };

    cairo_surface_t* drawn(const graphics::LayerProperties& properties, const Key& key, const Drawing& draw);

    std::map<Key, Entry> entries_;
    // Most recently used first.
    std::list<Key> uses_;
};

} // namespace render
