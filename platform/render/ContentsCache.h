#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/render/ImageSurface.h"

#include <cairo.h>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

namespace render {

/// Pictures shown smaller than their pixels, filtered down once to the pixel size they are shown at and
/// kept, so that a frame does not filter a large picture down again. Main thread only.
class ContentsCache {
public:
    static constexpr std::size_t kCapacity = 128;

    static ContentsCache& shared();

    /// Paints `image` filling `target` (user space) when it is shown smaller than its pixels; false when
    /// the caller had better paint it directly. Where the target lies on whole device pixels the result
    /// is the same as painting the image itself with the good filter.
    bool paint(cairo_t* cr, const graphics::ImagePtr& image, const graphics::Rect& target);

private:
    using Key = std::tuple<const graphics::Image*, int, int>;
    struct Entry {
        std::weak_ptr<const graphics::Image> image;
        SurfacePtr surface;
        std::list<Key>::iterator use;
    };

    cairo_surface_t* resampled(const graphics::ImagePtr& image, int width, int height);

    std::map<Key, Entry> entries_;
    // Most recently used first.
    std::list<Key> uses_;
};

} // namespace render
