#pragma once

#include "platform/graphics/Animation.h"
#include "platform/graphics/MediaClock.h"

#include <memory>
#include <vector>

namespace graphics {

class Layer;

/// Finds the layer animations that have ended and runs their completions. Whoever drives frames (the
/// main run loop's display tick, or a test) calls tick(); nothing is called back from anywhere else, so
/// a completion never runs inside addAnimation or removeAnimationForKey. Main thread only.
class AnimationDriver {
public:
    static AnimationDriver& shared();

    /// Removes the animations that have ended by `time`, then runs the completions of every animation that
    /// stopped since the last tick (finished or not) in the order they stopped.
    void tick(double time);
    void tick() { tick(MediaClock::now()); }
    /// True while an animation runs, waits for its begin time, or a completion waits for the next tick.
    bool needsTick() const;

    /// A layer that holds animations; tracked until it has none or goes away.
    void track(const std::shared_ptr<Layer>& layer);
    /// A completion to run at the next tick.
    void enqueue(Animation::Completion completion, bool finished);

private:
    AnimationDriver() = default;

    struct Pending {
        Animation::Completion completion;
        bool finished;
    };

    std::vector<std::weak_ptr<Layer>> layers_;
    std::vector<Pending> pending_;
};

} // namespace graphics
