#pragma once

#include "platform/graphics/Layer.h"

#include <cairo.h>
#include <functional>
#include <vector>

namespace render {

/// Paints a layer tree from its presentation values (what is on screen now, animations applied) with
/// Cairo. The context's user space is in points; `scale` is the device pixels per point, used for the
/// offscreen passes (shadows, 3-D transforms). Views' text is drawn through the layers' delegates.
class Painter {
public:
    /// The opacity a disabled control (and everything in it) is drawn at.
    static constexpr float kDisabledOpacity = 0.4f;

    explicit Painter(float scale = 1);

    /// Paints `layer` and its sublayers; the context's user space is the superlayer's coordinates.
    void paintLayer(cairo_t* cr, const graphics::Layer& layer) const;
    /// Paints `layer` as it shows in its own bounds coordinates: its position, anchor and transform are
    /// left out, its opacity, shadow and everything below it kept.
    void paintLayerInOwnBounds(cairo_t* cr, const graphics::Layer& layer) const;
    /// The same, showing the tree as it is at media time `time`.
    void paintLayerInOwnBounds(cairo_t* cr, const graphics::Layer& layer, double time) const;

    /// Answers whether a sublayer and its own sublayers may show on the part of the target being
    /// painted; those it says false for are skipped. Offscreen passes paint everything.
    using Culling = std::function<bool(const graphics::Layer&)>;
    void setCulling(Culling mayShow) { mayShow_ = std::move(mayShow); }

    /// Where a layer shown as `properties` may draw itself (its sublayers left out), in its bounds
    /// coordinates: its bounds, contents, text and shadow.
    static graphics::Rect ownPaintedArea(const graphics::Layer& layer,
                                         const graphics::LayerProperties& properties);
    static bool drawsShadow(const graphics::LayerProperties& properties);
    /// The sublayers as they are painted: by z position, in their order where that is the same.
    static std::vector<graphics::Layer*> sublayersInDrawingOrder(const graphics::Layer& layer);

    /// The opacity `layer` shown as `properties` is painted at: a disabled control's is kDisabledOpacity of
    /// it.
    static float paintedOpacity(const graphics::Layer& layer, const graphics::LayerProperties& properties);

    float scale() const { return scale_; }

private:
    void paintLayerAt(cairo_t* cr, const graphics::Layer& layer, const graphics::LayerProperties& properties,
                      double time) const;
    void paintWithEffects(cairo_t* cr, const graphics::Layer& layer,
                          const graphics::LayerProperties& properties, double time) const;
    void paintBody(cairo_t* cr, const graphics::Layer& layer, const graphics::LayerProperties& properties,
                   double time) const;
    void paintShadow(cairo_t* cr, const graphics::Layer& layer, const graphics::LayerProperties& properties,
                     double time) const;
    void paintProjected(cairo_t* cr, const graphics::Layer& layer,
                        const graphics::LayerProperties& properties, double time) const;

    float scale_;
    Culling mayShow_;
};

} // namespace render
