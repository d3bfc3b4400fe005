/*
 * Turns property changes made inside a closure into additive layer animations. Setters report to
 * willChange before they write the model, and the innermost entry of the recordings stack keeps
 * the starting values. When the closure returns, run pops that entry, compares each start with the
 * new model value and adds one animation per difference; their stops count down a shared Group,
 * which then posts the completion. A closure that started no animation waits in the timer list
 * until tick finds it due. Stack and list are shared by all callers without a lock, hence the main
 * thread rule.
 */
#include "platform/ui/views/ViewAnimation.h"

#include "platform/dispatch/Queue.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/KeyPath.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/DisplayLink.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ui {

namespace {

using graphics::AnimationValue;

struct Change {
    std::weak_ptr<View> view;
    graphics::LayerPtr layer;
    std::string keyPath;
    AnimationValue from;
};

/// One animations closure being run; nested closures stack.
struct Recording {
    bool enabled = true;
    std::vector<Change> changes;
};

/// The layer animations started by one closure; the completion runs once the last of them stops.
struct Group {
    ViewAnimation::Completion completion;
    // Animations added and not yet stopped; finish runs when this falls back to zero.
    int remaining = 0;
    bool finished = true;
    // Holds a view once however many of its properties move, so the begin and end calls balance.
    std::vector<std::weak_ptr<View>> blockedViews;

    // Touches come back at once, while the completion is posted to the main queue and so runs
    // outside the caller's stack.
    void finish() {
        for (const std::weak_ptr<View>& weak : blockedViews) {
            if (ViewPtr view = weak.lock()) {
                view->endInteractionBlockingAnimation();
            }
        }
        blockedViews.clear();
        if (completion) {
            dispatch::mainQueue()->async(
                [completion = std::move(completion), finished = finished] { completion(finished); });
        }
    }
    // One interrupted part marks the whole group: stops of true, false, true take remaining from 3
    // to 0 and post a single completion with false.
    void animationStopped(bool animationFinished) {
        finished = finished && animationFinished;
        if (--remaining == 0) {
            finish();
        }
    }
};

/// A closure that changed nothing still completes when its time is up.
struct Timer {
    double end;
    std::shared_ptr<Group> group;
};

std::vector<Recording>& recordings() {
    static auto* stack = new std::vector<Recording>();
    return *stack;
}

std::vector<Timer>& timers() {
    static auto* pending = new std::vector<Timer>();
    return *pending;
}

std::optional<AnimationValue> modelValue(const graphics::Layer& layer, const std::string& keyPath) {
    return graphics::AnimatedProperties(layer.model()).read(graphics::parseKeyPath(keyPath));
}

/// The value shown now: the model plus what is left of an earlier view animation of the same property.
std::optional<AnimationValue> shownValue(const graphics::Layer& layer, const std::string& keyPath) {
    // Say a linear move from 60 to 100 is halfway: the model already holds 100, the offset has run
    // from -40 to -20, and the result is 80. Only an additive animation stored under its own key
    // path counts, which is how run stores them.
    std::optional<AnimationValue> model = modelValue(layer, keyPath);
    if (!model) {
        return std::nullopt;
    }
    const auto running =
        std::dynamic_pointer_cast<const graphics::BasicAnimation>(layer.animationForKey(keyPath));
    if (!running || !running->isAdditive() || running->keyPath() != keyPath) {
        return model;
    }
    const std::optional<double> fraction =
        running->fractionAt(graphics::MediaClock::now() - running->beginTime());
    if (!fraction) {
        return model;
    }
    if (std::optional<AnimationValue> offset = running->valueAt(*fraction, *model)) {
        if (std::optional<AnimationValue> sum = offset->adding(*model)) {
            return sum;
        }
    }
    return model;
}

/// The value that adds nothing.
AnimationValue zeroLike(const AnimationValue& value) {
    return std::visit(
        [](const auto& held) -> AnimationValue {
            using T = std::decay_t<decltype(held)>;
            // Identity is the transform that changes nothing; an all-zero matrix would collapse
            // the layer.
            if constexpr (std::is_same_v<T, graphics::Transform3D>) {
                return graphics::Transform3D::identity();
            } else if constexpr (std::is_same_v<T, graphics::Color>) {
                return graphics::Color{0, 0, 0, 0};
            } else {
                return T{};
            }
        },
        value.storage());
}

void completeLater(std::shared_ptr<Group> group, double delay) {
    if (delay > 0) {
        timers().push_back({graphics::MediaClock::now() + delay, std::move(group)});
    } else {
        group->finish();
    }
}

} // namespace

graphics::TimingFunction timingFunctionForAnimationOptions(unsigned options) {
    // The curve field is a number, not a set of flags: 3 in it means linear, not ease-in plus
    // ease-out. Ease-in-out is 0 and falls to the default, as do unassigned values.
    switch (options & ViewAnimationOptions::CurveMask) {
    case ViewAnimationOptions::CurveEaseIn:
        return graphics::TimingFunction::easeIn();
    case ViewAnimationOptions::CurveEaseOut:
        return graphics::TimingFunction::easeOut();
    case ViewAnimationOptions::CurveLinear:
        return graphics::TimingFunction::linear();
    default:
        return graphics::TimingFunction::easeInEaseOut();
    }
}

bool ViewAnimation::isRecording() {
    return !recordings().empty() && recordings().back().enabled;
}

void ViewAnimation::willChange(View& view, const char* keyPath) {
    if (!isRecording()) {
        return;
    }
    Recording& recording = recordings().back();
    const graphics::LayerPtr& layer = view.layer();
    // A property set from 10 to 20 and then 30 in one closure must start from 10, so later reports
    // are dropped.
    const bool known =
        std::any_of(recording.changes.begin(), recording.changes.end(),
                    [&](const Change& change) { return change.layer == layer && change.keyPath == keyPath; });
    if (known) {
        return;
    }
    if (std::optional<AnimationValue> from = shownValue(*layer, keyPath)) {
        // Empty when no shared pointer owns the view yet; the layer still animates, but no touches
        // are blocked.
        auto owner = std::static_pointer_cast<View>(view.weak_from_this().lock());
        recording.changes.push_back({owner, layer, keyPath, *from});
    }
}

void ViewAnimation::performWithoutAnimation(const Animations& actions) {
    // The disabled entry hides an enclosing closure's recording; a run nested inside pushes an
    // enabled one and animates again.
    recordings().push_back({false, {}});
    if (actions) {
        actions();
    }
    recordings().pop_back();
}

void ViewAnimation::run(const Parameters& parameters, const Animations& animations, Completion completion) {
    DisplayLink::shared();
    recordings().push_back({true, {}});
    if (animations) {
        animations();
    }
    // The stack is looked up afresh because nested closures may have reallocated it.
    const std::vector<Change> changes = std::move(recordings().back().changes);
    recordings().pop_back();

    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    const double delay = std::max(0.0, parameters.delay);
    // Written as a negation so that NaN also lands here. The closure has already set the model
    // values, so nothing is left to animate.
    if (!(parameters.duration > 0)) {
        completeLater(std::move(group), delay);
        return;
    }

    const double begin = graphics::MediaClock::now() + delay;
    const graphics::TimingFunction timing =
        parameters.spring ? graphics::TimingFunction::spring(parameters.dampingRatio,
                                                             parameters.initialVelocity, parameters.duration)
                          : timingFunctionForAnimationOptions(parameters.options);
    const bool blocksInteraction = !(parameters.options & ViewAnimationOptions::AllowUserInteraction);

    for (const Change& change : changes) {
        // With 100 shown before and 40 in the model now, the offset runs from 60 to 0 and the
        // layer appears to move from 100 to 40.
        const std::optional<AnimationValue> to = modelValue(*change.layer, change.keyPath);
        const std::optional<AnimationValue> offset = to ? change.from.subtracting(*to) : std::nullopt;
        if (!offset) {
            continue;
        }
        // Additive: the offset from the model runs out to nothing, so layer animations of the same
        // property (a preset's wobble) keep showing on top of it.
        auto animation = graphics::BasicAnimation::animationWithKeyPath(change.keyPath);
        animation->setFromValue(*offset);
        animation->setToValue(zeroLike(*offset));
        animation->setAdditive(true);
        animation->setDuration(parameters.duration);
        animation->setBeginTime(begin);
        animation->setTimingFunction(timing);
        // Holds the full offset during the delay; without it the new model value would show until
        // the animation begins.
        animation->setFillMode(graphics::FillMode::Backwards);
        if (parameters.options & ViewAnimationOptions::Repeat) {
            animation->setRepeatCount(std::numeric_limits<float>::infinity());
        }
        animation->setAutoreverses(parameters.options & ViewAnimationOptions::Autoreverse);
        animation->setCompletion([group](bool finished) { group->animationStopped(finished); });
        // Counted before adding, so that a stop reported during addAnimation finds its count.
        ++group->remaining;
        // The key is the one shownValue looks up, and the offset already includes what was left of
        // an earlier animation.
        change.layer->addAnimation(animation, change.keyPath);

        ViewPtr view = change.view.lock();
        const bool blocked =
            std::any_of(group->blockedViews.begin(), group->blockedViews.end(),
                        [&](const std::weak_ptr<View>& known) { return known.lock() == view; });
        if (blocksInteraction && view && !blocked) {
            view->beginInteractionBlockingAnimation();
            group->blockedViews.push_back(view);
        }
    }
    // Also reached when each recorded change was skipped. A delay of 0.2 and a duration of 0.3
    // complete after 0.5 seconds.
    if (group->remaining == 0) {
        completeLater(std::move(group), delay + parameters.duration);
    }
}

void ViewAnimation::tick(double now) {
    auto& pending = timers();
    std::vector<std::shared_ptr<Group>> due;
    for (auto it = pending.begin(); it != pending.end();) {
        // End times come from MediaClock, so `now` must be on that clock too.
        if (it->end <= now) {
            due.push_back(std::move(it->group));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Due groups have left the list before they finish, so timers added meanwhile cannot upset the
    // loop above.
    for (const std::shared_ptr<Group>& group : due) {
        group->finish();
    }
}

bool ViewAnimation::needsTick() {
    return !timers().empty();
}

} // namespace ui
