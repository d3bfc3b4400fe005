/*
 * Keeps a tree of layers, their model values and their attached animations, and computes what is
 * shown at a given time. Model setters go through change, which counts only real differences; tree
 * and animation edits call noteChange themselves. presentationAt applies the animations in order
 * to a copy of the model, which stays untouched. The stopped flag of an attached animation ensures
 * its completion is handed over once, either to the driver's queue by stopAnimation or to the
 * caller by collectEndedAnimations.
 */
#include "platform/graphics/Layer.h"

#include "platform/graphics/AnimationDriver.h"
#include "platform/graphics/KeyPath.h"

#include <algorithm>

namespace graphics {

namespace {
// Shared by all layers and not atomic, which relies on layers being used on the main thread only.
std::uint64_t globalChanges = 0;
} // namespace

LayerPtr Layer::create() {
    return std::make_shared<Layer>();
}

// Animations still running when the layer dies report finished as false; those already stopped are
// not reported again.
Layer::~Layer() {
    for (Attached& attached : animations_) {
        stopAnimation(attached, false);
    }
}

std::uint64_t Layer::globalChangeCount() {
    return globalChanges;
}

void Layer::noteChange() {
    ++changeCount_;
    ++globalChanges;
}

// Setting an equal value counts as no change. NaN never equals itself, so setting a float to NaN
// counts every time.
template <typename T> void Layer::change(T& field, const T& value) {
    if (!(field == value)) {
        field = value;
        noteChange();
    }
}

// Tree

void Layer::detachFromSuperlayer() {
    if (LayerPtr parent = superlayer_.lock()) {
        auto& siblings = parent->sublayers_;
        // This can release the last reference to the layer while superlayer_ still has to be reset
        // below, so insertSublayer and removeFromSuperlayer hold a reference of their own during
        // the call.
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [this](const LayerPtr& sibling) { return sibling.get() == this; }),
                       siblings.end());
        parent->noteChange();
    }
    superlayer_.reset();
}

void Layer::insertSublayer(const LayerPtr& layer, std::size_t index) {
    if (!layer || layer.get() == this) {
        return;
    }
    // The walk starts at the superlayer because the receiver itself was ruled out above.
    for (LayerPtr ancestor = superlayer(); ancestor; ancestor = ancestor->superlayer()) {
        if (ancestor == layer) {
            return; // would make a cycle
        }
    }
    // The argument may refer to the very element of a sublayers vector that detaching erases, so
    // only the copy is used from here on.
    const LayerPtr keep = layer;
    keep->detachFromSuperlayer();
    // Clamped after detaching, since a move within the same superlayer shortens the list: moving A
    // in [A, B, C] to index 3 finds two layers left, and the index becomes 2.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    // Empty unless a shared_ptr owns the receiver; the sublayer could not find its superlayer
    // then.
    keep->superlayer_ = weak_from_this();
    noteChange();
}

void Layer::addSublayer(const LayerPtr& layer) {
    if (layer && layer->superlayer().get() == this) {
        layer->detachFromSuperlayer();
    }
    insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayerAbove(const LayerPtr& layer, const LayerPtr& sibling) {
    if (!layer || layer == sibling) {
        return;
    }
    // Detaching first makes the sibling's index valid for the shortened list. Moving A above B in
    // [A, B, C] finds B at 0 in [B, C] and inserts at 1, giving [B, A, C]; an index taken earlier
    // would put A above C.
    if (layer->superlayer().get() == this) {
        layer->detachFromSuperlayer();
    }
    const auto found = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    const std::size_t index = found == sublayers_.end()
                                  ? sublayers_.size()
                                  : static_cast<std::size_t>(found - sublayers_.begin()) + 1;
    insertSublayer(layer, index);
}

void Layer::insertSublayerBelow(const LayerPtr& layer, const LayerPtr& sibling) {
    if (!layer || layer == sibling) {
        return;
    }
    // Detached before the search, as in insertSublayerAbove. Moving A below C in [A, B, C] finds C
    // at 1 and gives [B, A, C].
    if (layer->superlayer().get() == this) {
        layer->detachFromSuperlayer();
    }
    const auto found = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    const std::size_t index =
        found == sublayers_.end() ? 0 : static_cast<std::size_t>(found - sublayers_.begin());
    insertSublayer(layer, index);
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_.expired()) {
        const LayerPtr keep = weak_from_this().lock(); // the superlayer may hold the last reference
        detachFromSuperlayer();
    }
}

// Model values

void Layer::setBounds(const Rect& bounds) {
    change(model_.bounds, bounds);
}
void Layer::setPosition(Point position) {
    change(model_.position, position);
}
void Layer::setAnchorPoint(Point anchorPoint) {
    change(model_.anchorPoint, anchorPoint);
}
void Layer::setZPosition(float zPosition) {
    change(model_.zPosition, zPosition);
}

// Keeps the bounds origin and places the anchor point inside the new frame: a frame at (10, 20) of
// size 100 × 50 with anchor (0.5, 0.5) gives position (60, 45).
void Layer::setFrame(const Rect& frame) {
    const Rect r = frame.standardized();
    setBounds({model_.bounds.origin, r.size});
    setPosition({r.origin.x + model_.anchorPoint.x * r.size.width,
                 r.origin.y + model_.anchorPoint.y * r.size.height});
}

void Layer::setTransform(const Transform3D& transform) {
    change(model_.transform, transform);
}
void Layer::setAffineTransform(const AffineTransform& transform) {
    setTransform(Transform3D::makeAffineTransform(transform));
}
void Layer::setOpacity(float opacity) {
    change(model_.opacity, opacity);
}
void Layer::setHidden(bool hidden) {
    change(model_.hidden, hidden);
}
void Layer::setBackgroundColor(Color color) {
    change(model_.backgroundColor, color);
}
void Layer::setBorderColor(Color color) {
    change(model_.borderColor, color);
}
void Layer::setBorderWidth(float width) {
    change(model_.borderWidth, width);
}
void Layer::setCornerRadius(float radius) {
    change(model_.cornerRadius, radius);
}
void Layer::setMasksToBounds(bool masks) {
    change(model_.masksToBounds, masks);
}
void Layer::setShadowColor(Color color) {
    change(model_.shadowColor, color);
}
void Layer::setShadowOpacity(float opacity) {
    change(model_.shadowOpacity, opacity);
}
void Layer::setShadowOffset(Size offset) {
    change(model_.shadowOffset, offset);
}
void Layer::setShadowRadius(float radius) {
    change(model_.shadowRadius, radius);
}
// Images compare by pointer, so a different image object with the same pixels still counts as a
// change.
void Layer::setContents(ImagePtr image) {
    change(model_.contents, image);
}
void Layer::setContentsScale(float scale) {
    change(model_.contentsScale, scale);
}
void Layer::setContentsGravity(ContentsGravity gravity) {
    change(model_.contentsGravity, gravity);
}

void Layer::setNeedsDisplay() {
    needsDisplay_ = true;
    noteChange();
}

// Coordinates

AffineTransform Layer::transformToRoot() const {
    // Starts with the layer's own transform and appends each ancestor's on the way up. The topmost
    // layer's transform is included, so the result is in the coordinates its position is given in.
    AffineTransform result = model_.transformToSuperlayer();
    for (LayerPtr layer = superlayer(); layer; layer = layer->superlayer()) {
        result = result.concatenating(layer->model_.transformToSuperlayer());
    }
    return result;
}

Point Layer::convertPointToLayer(Point point, const LayerPtr& layer) const {
    const Point inRoot = point.applying(transformToRoot());
    return layer ? inRoot.applying(layer->transformToRoot().inverted()) : inRoot;
}

Point Layer::convertPointFromLayer(Point point, const LayerPtr& layer) const {
    const Point inRoot = layer ? point.applying(layer->transformToRoot()) : point;
    return inRoot.applying(transformToRoot().inverted());
}

// Presentation

LayerProperties Layer::presentationAt(double time) const {
    if (animations_.empty()) {
        return model_;
    }
    // Each animation builds on the result of those before it: over a model value of 10, additive
    // animations yielding 5 and then 3 show 18. The stopped flag is not consulted, so an ended
    // animation left attached still takes part.
    AnimatedProperties state(model_);
    for (const Attached& attached : animations_) {
        const auto* animation = dynamic_cast<const PropertyAnimation*>(attached.animation.get());
        if (!animation) {
            continue;
        }
        const KeyPath path = parseKeyPath(animation->keyPath());
        const std::optional<double> fraction = animation->fractionAt(time - attached.beginTime);
        const std::optional<AnimationValue> underlying = state.read(path);
        // Without a fraction for this time or a readable key path, the animation leaves the state
        // as it is.
        if (!fraction || !underlying) {
            continue;
        }
        std::optional<AnimationValue> value = animation->valueAt(*fraction, *underlying);
        if (value && animation->isAdditive()) {
            value = value->adding(*underlying);
        }
        if (value) {
            state.write(path, *value);
        }
    }
    return state.result();
}

// Animations

void Layer::stopAnimation(Attached& attached, bool finished) {
    if (!attached.stopped) {
        attached.stopped = true;
        AnimationDriver::shared().enqueue(attached.animation->completion(), finished);
    }
}

void Layer::addAnimation(const AnimationPtr& animation, const std::string& key) {
    if (!animation) {
        return;
    }
    // Removing first keeps keys unique, and a replacement goes to the end of the list, so it is
    // applied last.
    removeAnimationForKey(key);
    std::shared_ptr<Animation> copy = animation->copy();
    // The resolved time is kept beside the copy, whose own begin time stays 0.
    const double begin = copy->beginTime() != 0 ? copy->beginTime() : MediaClock::now();
    animations_.push_back({key, std::move(copy), begin});
    noteChange();
    // A layer not owned by a shared_ptr keeps the animation but is not tracked by the driver.
    if (auto self = weak_from_this().lock()) {
        AnimationDriver::shared().track(self);
    }
}

std::shared_ptr<const Animation> Layer::animationForKey(const std::string& key) const {
    for (const Attached& attached : animations_) {
        if (attached.key == key) {
            return attached.animation;
        }
    }
    return nullptr;
}

void Layer::removeAnimationForKey(const std::string& key) {
    const auto found =
        std::find_if(animations_.begin(), animations_.end(), [&](const Attached& a) { return a.key == key; });
    if (found != animations_.end()) {
        stopAnimation(*found, false);
        animations_.erase(found);
        noteChange();
    }
}

void Layer::removeAllAnimations() {
    if (animations_.empty()) {
        return;
    }
    // One change is counted however many animations go, and those already stopped do not report
    // again.
    for (Attached& attached : animations_) {
        stopAnimation(attached, false);
    }
    animations_.clear();
    noteChange();
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    keys.reserve(animations_.size());
    for (const Attached& attached : animations_) {
        keys.push_back(attached.key);
    }
    return keys;
}

bool Layer::hasRunningAnimations() const {
    return std::any_of(animations_.begin(), animations_.end(), [](const Attached& a) { return !a.stopped; });
}

// Completions are handed back rather than run here, because one that adds or removes animations on
// this layer would invalidate the iterator.
void Layer::collectEndedAnimations(double time, std::vector<Animation::Completion>& completions) {
    bool removed = false;
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (!it->stopped && it->animation->hasEndedAt(time - it->beginTime)) {
            it->stopped = true;
            // Taken before the erase below destroys the entry.
            completions.push_back(it->animation->completion());
            if (it->animation->isRemovedOnCompletion()) {
                it = animations_.erase(it);
                removed = true;
                continue;
            }
        }
        ++it;
    }
    // An animation that ends but stays attached is only marked stopped; that alone is not counted
    // as a change.
    if (removed) {
        noteChange();
    }
}

} // namespace graphics
