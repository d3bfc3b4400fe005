#include "platform/render/DamageTracker.h"

#include "platform/render/BackdropBlur.h"
#include "platform/render/Painter.h"

#include <algorithm>

namespace render {

namespace {

using graphics::AffineTransform;
using graphics::Layer;
using graphics::LayerProperties;
using graphics::Rect;

// Antialiased edges and resampled images and shadows reach into the next pixel.
constexpr float kEdgeSlack = 1;

bool shows(const LayerProperties& properties) {
    return !properties.hidden && properties.opacity > 0;
}

/// The sublayers of `from` that `other` has too, in the order of `from`.
std::vector<const Layer*> keptIn(const std::vector<const Layer*>& from,
                                 const std::vector<const Layer*>& other) {
    std::vector<const Layer*> kept;
    std::copy_if(from.begin(), from.end(), std::back_inserter(kept), [&](const Layer* layer) {
        return std::find(other.begin(), other.end(), layer) != other.end();
    });
    return kept;
}

} // namespace

struct DamageTracker::Frame {
    double time;
    float scale;
    DamageRegion damage;
    /// Where the blur views lie in the window.
    std::vector<Rect> backdrops;
    bool wholeWindow;

    void damageArea(const Rect& area) { damage.add(area, scale); }

    /// Damage under a blur view changes the whole blur.
    void spreadOverBackdrops() {
        for (bool grew = true; grew;) {
            grew = false;
            for (const Rect& backdrop : backdrops) {
                const PixelRect pixels = PixelRect::roundingOut(backdrop, scale);
                if (damage.intersects(pixels) && !damage.contains(pixels)) {
                    damage.add(pixels);
                    grew = true;
                }
            }
        }
    }
};

DamageRegion DamageTracker::collect(Layer& root, double time, float scale, const PixelRect& window) {
    Frame frame{time, scale, DamageRegion(window), {}, wholeWindow_ || scale != scale_};
    ++frame_;
    wholeWindow_ = false;
    scale_ = scale;
    const LayerProperties properties = root.presentationAt(time);
    if (shows(properties)) {
        const Rect windowArea(static_cast<float>(window.x0) / scale, static_cast<float>(window.y0) / scale,
                              static_cast<float>(window.x1 - window.x0) / scale,
                              static_cast<float>(window.y1 - window.y0) / scale);
        visit(root, properties,
              AffineTransform::makeTranslation(-properties.bounds.minX(), -properties.bounds.minY()),
              windowArea, frame);
    }
    dropUnvisited(frame);
    if (frame.wholeWindow) {
        frame.damage.addWholeWindow();
    } else {
        frame.spreadOverBackdrops();
    }
    return std::move(frame.damage);
}

DamageTracker::Visit DamageTracker::visit(Layer& layer, const LayerProperties& properties,
                                          const AffineTransform& toWindow, const Rect& clip, Frame& frame) {
    // Stays valid while the sublayers add theirs: the map's nodes do not move.
    Record& record = records_[&layer];
    // An expired record is of a layer that died, its address now reused.
    const bool fresh = record.layer.expired();
    // Sublayers added or removed change the count, yet they damage only where they are or were.
    const bool looksChanged = fresh || layer.needsDisplay() || !(record.properties == properties);
    if (looksChanged || record.changeCount != layer.changeCount()) {
        record.ownArea = Painter::ownPaintedArea(layer, properties);
    }
    Visit result{clip, true};
    if (properties.transform.isAffine()) {
        result = visitSublayers(layer, properties, toWindow, clip, frame);
        const Rect own =
            record.ownArea.applying(toWindow).insetBy(-kEdgeSlack, -kEdgeSlack).intersection(clip);
        result.extent = result.extent.unionWith(own);
    } else {
        // Projected with perspective, it and its sublayers are drawn offscreen, flat: repaint everything.
        frame.wholeWindow = true;
    }
    const bool moved = !(record.toWindow == toWindow) || !(record.clip == clip);
    std::vector<const Layer*> sublayers;
    sublayers.reserve(layer.sublayers().size());
    for (const graphics::LayerPtr& sublayer : layer.sublayers()) {
        sublayers.push_back(sublayer.get());
    }
    const bool sublayersChanged = !fresh && record.sublayers != sublayers;
    if (sublayersChanged) {
        damageReordered(record.sublayers, sublayers, frame);
        result.changed = true;
    }
    // A shadow takes the shape of everything the layer draws, its sublayers included.
    const bool shadowChanged = result.changed && Painter::drawsShadow(properties);
    const bool changed = looksChanged || moved || shadowChanged;
    if (changed) {
        frame.damageArea(record.extent);
        frame.damageArea(result.extent);
    }
    if (drawsBackdropBlur(layer)) {
        frame.backdrops.push_back(result.extent);
    }
    record.layer = layer.weak_from_this();
    record.frame = frame_;
    record.changeCount = layer.changeCount();
    record.properties = properties;
    record.toWindow = toWindow;
    record.clip = clip;
    record.sublayers = std::move(sublayers);
    record.extent = result.extent;
    layer.clearNeedsDisplay();
    result.changed = result.changed || changed;
    return result;
}

DamageTracker::Visit DamageTracker::visitSublayers(Layer& layer, const LayerProperties& properties,
                                                   const AffineTransform& toWindow, const Rect& clip,
                                                   Frame& frame) {
    const Rect sublayerClip =
        properties.masksToBounds ? clip.intersection(properties.bounds.applying(toWindow)) : clip;
    Visit result{Rect::null(), false};
    for (const graphics::LayerPtr& sublayer : layer.sublayers()) {
        const LayerProperties shown = sublayer->presentationAt(frame.time);
        if (!shows(shown)) {
            // Shown last frame (only those have records): what it drew is gone.
            result.changed = result.changed || records_.contains(sublayer.get());
            continue;
        }
        const Visit visited = visit(*sublayer, shown, shown.transformToSuperlayer().concatenating(toWindow),
                                    sublayerClip, frame);
        result.extent = result.extent.unionWith(visited.extent);
        result.changed = result.changed || visited.changed;
    }
    return result;
}

void DamageTracker::damageReordered(const std::vector<const Layer*>& before,
                                    const std::vector<const Layer*>& now, Frame& frame) {
    // Two sublayers that swapped places change only where both draw.
    const std::vector<const Layer*> keptBefore = keptIn(before, now);
    const std::vector<const Layer*> keptNow = keptIn(now, before);
    const auto extentNow = [&](const Layer* layer) {
        const auto found = records_.find(layer);
        return found != records_.end() && found->second.frame == frame_ ? found->second.extent : Rect::null();
    };
    for (std::size_t i = 0; i < keptBefore.size(); ++i) {
        const auto placeOfI = std::find(keptNow.begin(), keptNow.end(), keptBefore[i]);
        for (std::size_t j = i + 1; j < keptBefore.size(); ++j) {
            if (std::find(keptNow.begin(), placeOfI, keptBefore[j]) != placeOfI) {
                frame.damageArea(extentNow(keptBefore[i]).intersection(extentNow(keptBefore[j])));
            }
        }
    }
}

void DamageTracker::dropUnvisited(Frame& frame) {
    // Removed, hidden, under a hidden or projected layer, or gone: what they drew is uncovered.
    for (auto it = records_.begin(); it != records_.end();) {
        if (it->second.frame != frame_) {
            frame.damageArea(it->second.extent);
            it = records_.erase(it);
        } else {
            ++it;
        }
    }
}

bool DamageTracker::mayShow(const Layer& layer, const DamageRegion& damage) const {
    const auto found = records_.find(&layer);
    return found == records_.end() || damage.intersects(PixelRect::roundingOut(found->second.extent, scale_));
}

} // namespace render
