#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/views/View.h"

namespace render {

/// Paints views and layers headless into images, for tests and screenshots.
class Snapshot {
public:
    /// The view as it shows in its own bounds (its own frame's placement and transform left out), at
    /// `scale` pixels per point; the image's scale is `scale`. Nullptr when the view has no area.
    static graphics::ImagePtr ofView(const ui::View& view, float scale = 1);
    static graphics::ImagePtr ofLayer(const graphics::Layer& layer, float scale = 1);
};

} // namespace render
