/*
 * Turns touches into control events and control events into calls to the registered entries. The
 * touch methods update the tracking flag and the highlight first and send their events last.
 * Sending walks a copy of the entries and either performs a selector through the class registry or
 * calls a closure. The flag setters call stateDidChange only on a real change, which is where
 * subclasses refresh. Sending needs a control owned by a shared_ptr, because the sender comes from
 * shared_from_this.
 */
#include "platform/ui/controls/Control.h"

#include "platform/foundation/ClassRegistry.h"

#include <algorithm>

namespace ui {

namespace {
// Compares control blocks, not addresses, so it still works once a target has expired and a new
// object at a reused address does not match an old entry.
bool sameOwner(const std::weak_ptr<const void>& a, const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
} // namespace

Control::Control(const graphics::Rect& frame) : View(frame) {}

ControlPtr Control::selfControl() {
    return std::static_pointer_cast<Control>(shared_from_this());
}

void Control::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        // Drawn dimmed while disabled.
        setNeedsDisplay();
        stateDidChange();
    }
}

void Control::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        stateDidChange();
    }
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        stateDidChange();
    }
}

unsigned Control::state() const {
    unsigned bits = ControlState::Normal;
    if (highlighted_) {
        bits |= ControlState::Highlighted;
    }
    if (!enabled_) {
        bits |= ControlState::Disabled;
    }
    if (selected_) {
        bits |= ControlState::Selected;
    }
    return bits;
}

void Control::stateDidChange() {
    setNeedsDisplay();
}

void Control::addTarget(const std::shared_ptr<foundation::RuntimeObject>& target, const std::string& selector,
                        unsigned events) {
    if (!target || selector.empty() || events == 0) {
        return;
    }
    // Only an exact repeat is dropped. The same target and selector with another event mask
    // becomes an entry of its own.
    const auto duplicate = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.hasTarget && sameOwner(entry.target, target) && entry.selector == selector &&
               entry.events == events;
    });
    if (!duplicate) {
        entries_.push_back({target, true, target, selector, {}, events});
    }
}

void Control::addTarget(const std::weak_ptr<const void>& target, Action action, unsigned events) {
    if (action && events != 0) {
        entries_.push_back({target, true, {}, {}, std::move(action), events});
    }
}

void Control::addAction(Action action, unsigned events) {
    if (action && events != 0) {
        entries_.push_back({{}, false, {}, {}, std::move(action), events});
    }
}

void Control::removeTarget(const std::shared_ptr<const void>& target, unsigned events,
                           const std::string& selector) {
    // Bits are cleared rather than entries dropped: an entry for TouchDown | TouchUpInside (1 | 64
    // = 65) removed for TouchUpInside stays with 1. A null target also matches closures added
    // without a target, while a non-empty selector matches no closure, since theirs is empty.
    for (Entry& entry : entries_) {
        const bool targetMatches = !target || (entry.hasTarget && sameOwner(entry.target, target));
        if (targetMatches && (selector.empty() || entry.selector == selector)) {
            entry.events &= ~events;
        }
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.events == 0; });
}

std::vector<std::string> Control::actionsForTarget(const std::shared_ptr<const void>& target,
                                                   unsigned events) const {
    std::vector<std::string> selectors;
    for (const Entry& entry : entries_) {
        if (entry.hasTarget && !entry.selector.empty() && sameOwner(entry.target, target) &&
            (entry.events & events)) {
            selectors.push_back(entry.selector);
        }
    }
    return selectors;
}

unsigned Control::allControlEvents() const {
    unsigned events = 0;
    for (const Entry& entry : entries_) {
        events |= entry.events;
    }
    return events;
}

void Control::sendActionsForControlEvents(unsigned events) {
    // This reference also keeps the control alive if an action releases the last other one.
    const ControlPtr sender = selfControl();
    // Actions may add or remove actions; this send uses the list as it was.
    const std::vector<Entry> entries = entries_;
    for (const Entry& entry : entries) {
        if (!(entry.events & events)) {
            continue;
        }
        if (!entry.selector.empty()) {
            if (const std::shared_ptr<foundation::RuntimeObject> target = entry.object.lock()) {
                foundation::ClassRegistry::shared().perform(*target, entry.selector, sender);
            }
            continue;
        }
        // The weak pointer of an entry without a target is empty and reports expired as well, so
        // hasTarget has to be checked first.
        if (entry.hasTarget && entry.target.expired()) {
            continue;
        }
        // Held through the call, so the target cannot be destroyed in the middle of its own
        // action.
        const std::shared_ptr<const void> keepTarget = entry.target.lock();
        entry.action(sender);
    }
}

void Control::touchDown(graphics::Point point) {
    // A touch refused here never sets tracking_, so its later moves, end or cancel are ignored.
    if (!enabled_ || !pointInside(point)) {
        return;
    }
    tracking_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvents::TouchDown);
}

void Control::touchMoved(graphics::Point point) {
    if (!tracking_) {
        return;
    }
    const bool inside = pointInside(point);
    // The highlight doubles as the memory of where the touch last was. Leaving the control sends
    // TouchDragOutside | TouchDragExit (8 | 32 = 40) in one go, so an entry registered for both
    // runs once.
    const bool wasInside = highlighted_;
    setHighlighted(inside);
    unsigned events = inside ? ControlEvents::TouchDragInside : ControlEvents::TouchDragOutside;
    if (inside != wasInside) {
        events |= inside ? ControlEvents::TouchDragEnter : ControlEvents::TouchDragExit;
    }
    sendActionsForControlEvents(events);
}

void Control::touchUp(graphics::Point point) {
    if (!tracking_) {
        return;
    }
    // Tracking and highlight are cleared before sending, so the actions see the control with the
    // touch already over.
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(pointInside(point)
                                    ? ControlEvents::TouchUpInside | ControlEvents::PrimaryActionTriggered
                                    : ControlEvents::TouchUpOutside);
}

void Control::touchCancelled() {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvents::TouchCancel);
}

} // namespace ui
