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

/// Neither rotated nor skewed: rectangles stay rectangles.
bool keepsRectangles(const AffineTransform& transform) {
    return transform.b == 0 && transform.c == 0;
}

/// The part of the bounds that a layer's background surely fills, corners left out, in its bounds
/// coordinates; null when the background lets anything through.
Rect opaqueArea(const LayerProperties& properties) {
    if (!(properties.backgroundColor.alpha >= 1) || !(properties.opacity >= 1)) {
        return Rect::null();
    }
    const float corner = std::max(0.0f, properties.cornerRadius);
    return properties.bounds.insetBy(corner, corner);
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
    /// Damage of a layer's tree that an opaque layer painted after all of it may hide.
    struct Hideable {
        PixelRect pixels;
        std::uint64_t lastPainted;
    };
    /// Pixels an opaque layer paints over everything painted before it.
    struct Cover {
        PixelRect pixels;
        std::uint64_t painted;
    };

    double time;
    float scale;
    DamageRegion damage;
    /// Where the blur views lie in the window.
    std::vector<Rect> backdrops;
    bool wholeWindow;
    std::vector<Hideable> hideable;
    std::vector<Cover> covers;
    /// Layers visited so far, in painting order.
    std::uint64_t painted = 0;
    /// Where the masks of the layers being visited surely let their sublayers show; null when one of them
    /// is rotated, so its clip is no rectangle.
    Rect exactClip = Rect::null();
    /// Set while a layer being visited is drawn through a group (translucent): nothing under it covers.
    int translucentGroups = 0;

    void damageArea(const Rect& area) { damage.add(area, scale); }
    void damageUnlessCovered(const Rect& area, std::uint64_t lastPainted) {
        hideable.push_back({PixelRect::roundingOut(area, scale), lastPainted});
    }

    /// Changes that an opaque layer painted later hides cause no damage.
    void addUncoveredDamage() {
        for (const Hideable& change : hideable) {
            const bool covered = std::any_of(covers.begin(), covers.end(), [&](const Cover& cover) {
                return cover.painted > change.lastPainted && cover.pixels.contains(change.pixels);
            });
            if (!covered) {
                damage.add(change.pixels);
            }
        }
    }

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
    Frame frame{time, scale, DamageRegion(window), {}, wholeWindow_ || scale != scale_, {}, {}};
    ++frame_;
    wholeWindow_ = false;
    scale_ = scale;
    const LayerProperties properties = root.presentationAt(time);
    if (shows(properties)) {
        const Rect windowArea(static_cast<float>(window.x0) / scale, static_cast<float>(window.y0) / scale,
                              static_cast<float>(window.x1 - window.x0) / scale,
                              static_cast<float>(window.y1 - window.y0) / scale);
        frame.exactClip = windowArea;
        visit(root, properties,
              AffineTransform::makeTranslation(-properties.bounds.minX(), -properties.bounds.minY()),
              windowArea, frame);
    }
    dropUnvisited(frame);
    frame.addUncoveredDamage();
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
    const std::uint64_t painted = frame.painted++;
    // As painted: a disabled control is faded, so it covers nothing and its sublayers are translucent.
    LayerProperties asPainted = properties;
    asPainted.opacity = Painter::paintedOpacity(layer, properties);
    addCover(asPainted, toWindow, clip, painted, frame);
    Visit result{clip, true};
    if (properties.transform.isAffine()) {
        result = visitSublayers(layer, asPainted, toWindow, clip, frame);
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
        // What it and its sublayers drew, before and now.
        const std::uint64_t lastPainted = frame.painted - 1;
        frame.damageUnlessCovered(record.extent, lastPainted);
        frame.damageUnlessCovered(result.extent, lastPainted);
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
    const Rect outerExactClip = frame.exactClip;
    if (properties.masksToBounds) {
        const float corner = std::max(0.0f, properties.cornerRadius);
        frame.exactClip =
            keepsRectangles(toWindow) && !frame.exactClip.isNull()
                ? frame.exactClip.intersection(properties.bounds.insetBy(corner, corner).applying(toWindow))
                : Rect::null();
    }
    const bool grouped = properties.opacity < 1;
    frame.translucentGroups += grouped ? 1 : 0;
    Visit result{Rect::null(), false};
    // In painting order, so that what covers a layer is visited after it.
    for (Layer* sublayer : Painter::sublayersInDrawingOrder(layer)) {
        const LayerProperties shown = sublayer->presentationAt(frame.time);
        if (!shows(shown)) {
            // Shown last frame (only those have records): what it drew is gone.
            result.changed = result.changed || records_.contains(sublayer);
            continue;
        }
        const Visit visited = visit(*sublayer, shown, shown.transformToSuperlayer().concatenating(toWindow),
                                    sublayerClip, frame);
        result.extent = result.extent.unionWith(visited.extent);
        result.changed = result.changed || visited.changed;
    }
    frame.translucentGroups -= grouped ? 1 : 0;
    frame.exactClip = outerExactClip;
    return result;
}

void DamageTracker::addCover(const LayerProperties& properties, const AffineTransform& toWindow,
                             const Rect& clip, std::uint64_t painted, Frame& frame) {
    const Rect opaque = opaqueArea(properties);
    if (opaque.isNull() || frame.translucentGroups > 0 || frame.exactClip.isNull() ||
        !keepsRectangles(toWindow) || !properties.transform.isAffine()) {
        return;
    }
    const PixelRect pixels = PixelRect::roundingIn(
        opaque.applying(toWindow).intersection(clip).intersection(frame.exactClip), frame.scale);
    if (!pixels.isEmpty()) {
        frame.covers.push_back({pixels, painted});
    }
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
