#pragma once

#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Control;
using ControlPtr = std::shared_ptr<Control>;

/// The state of a control as a bit set; Normal is the empty set.
struct ControlState {
    enum : unsigned {
        Normal = 0,
        Highlighted = 1 << 0,
        Disabled = 1 << 1,
        Selected = 1 << 2,
        Focused = 1 << 3,
    };
};

/// The events a control sends actions for.
struct ControlEvents {
    enum : unsigned {
        TouchDown = 1u << 0,
        TouchDownRepeat = 1u << 1,
        TouchDragInside = 1u << 2,
        TouchDragOutside = 1u << 3,
        TouchDragEnter = 1u << 4,
        TouchDragExit = 1u << 5,
        TouchUpInside = 1u << 6,
        TouchUpOutside = 1u << 7,
        TouchCancel = 1u << 8,
        ValueChanged = 1u << 12,
        PrimaryActionTriggered = 1u << 13,
        EditingDidBegin = 1u << 16,
        EditingChanged = 1u << 17,
        EditingDidEnd = 1u << 18,
        EditingDidEndOnExit = 1u << 19,
        AllTouchEvents = 0x00000FFFu,
        AllEditingEvents = 0x000F0000u,
        AllEvents = 0xFFFFFFFFu,
    };
};

/// A view that reacts to touches by sending actions to targets, per control event. Targets are held
/// weakly: an action whose target has gone is not called.
class Control : public View {
public:
    /// An action in code; runs with the control that sent it.
    using Action = std::function<void(const ControlPtr& sender)>;

    explicit Control(const graphics::Rect& frame = {});

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    /// The ControlState bits of enabled, selected and highlighted.
    unsigned state() const;

    /// Sends `selector` to `target` through the class registry for `events` (the target's class must
    /// have registered the method); `target` is held weakly.
    void addTarget(const std::shared_ptr<foundation::RuntimeObject>& target, const std::string& selector,
                   unsigned events);
    /// Calls `action` for `events` while `target` lives.
    void addTarget(const std::weak_ptr<const void>& target, Action action, unsigned events);
    /// Calls `action` for `events` for the control's whole life.
    void addAction(Action action, unsigned events);
    /// Removes the actions of `target` (nullptr: of every target) for `events`; with `selector` only
    /// that selector's.
    void removeTarget(const std::shared_ptr<const void>& target, unsigned events,
                      const std::string& selector = {});
    /// Selectors registered for `target` and `events`.
    std::vector<std::string> actionsForTarget(const std::shared_ptr<const void>& target,
                                              unsigned events) const;
    /// Events that have at least one action.
    unsigned allControlEvents() const;

    /// Runs every action registered for any of `events`, in the order they were added.
    void sendActionsForControlEvents(unsigned events);

    // Touch tracking in the control's coordinates, as the window delivers it.
    void touchDown(graphics::Point point);
    void touchMoved(graphics::Point point);
    void touchUp(graphics::Point point);
    void touchCancelled();

protected:
    /// Called after enabled, selected or highlighted changed.
    virtual void stateDidChange();

private:
    struct Entry {
        std::weak_ptr<const void> target;
        bool hasTarget;
        // Set for actions sent by selector.
        std::weak_ptr<foundation::RuntimeObject> object;
        std::string selector;
        Action action;
        unsigned events;
    };

    ControlPtr selfControl();

    std::vector<Entry> entries_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace ui
