/*
 * Gathers ended animations from the tracked layers and runs their completions, one batch per tick.
 * Layers are held weakly, so tracking does not keep one alive, and completions share one queue
 * whether a tick found the end or enqueue() was called directly. A tick collects first, then
 * prunes layers and calls out last, so completions may change both lists.
 */
#include "platform/graphics/AnimationDriver.h"

#include "platform/graphics/Layer.h"

#include <algorithm>

namespace graphics {

AnimationDriver& AnimationDriver::shared() {
    // Never destroyed: layers that die during exit still report to it.
    static AnimationDriver* driver = new AnimationDriver();
    return *driver;
}

void AnimationDriver::track(const std::shared_ptr<Layer>& layer) {
    // Two pointers share an owner when neither orders before the other; this needs no lock and
    // still works for expired entries.
    const bool known = std::any_of(layers_.begin(), layers_.end(), [&](const std::weak_ptr<Layer>& tracked) {
        return !tracked.owner_before(layer) && !layer.owner_before(tracked);
    });
    if (!known) {
        layers_.push_back(layer);
    }
}

void AnimationDriver::enqueue(Animation::Completion completion, bool finished) {
    pending_.push_back({std::move(completion), finished});
}

void AnimationDriver::tick(double time) {
    std::vector<Animation::Completion> ended;
    const std::vector<std::weak_ptr<Layer>> layers = layers_;
    for (const std::weak_ptr<Layer>& weak : layers) {
        if (LayerPtr layer = weak.lock()) {
            layer->collectEndedAnimations(time, ended);
        }
    }
    for (Animation::Completion& completion : ended) {
        enqueue(std::move(completion), true);
    }
    std::erase_if(layers_, [](const std::weak_ptr<Layer>& weak) {
        const LayerPtr layer = weak.lock();
        return !layer || !layer->hasRunningAnimations();
    });

    // Completions may add or stop animations; what they stop is reported at the next tick.
    std::vector<Pending> due;
    // The swap empties pending_, so an enqueue() made by a completion cannot grow the vector being
    // walked.
    due.swap(pending_);
    for (Pending& entry : due) {
        if (entry.completion) {
            entry.completion(entry.finished);
        }
    }
}

bool AnimationDriver::needsTick() const {
    if (!pending_.empty()) {
        return true;
    }
    return std::any_of(layers_.begin(), layers_.end(), [](const std::weak_ptr<Layer>& weak) {
        const LayerPtr layer = weak.lock();
        return layer && layer->hasRunningAnimations();
    });
}

} // namespace graphics
