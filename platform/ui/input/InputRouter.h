#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/application/Responder.h"
#include "platform/ui/input/KeyboardFocus.h"
#include "platform/ui/input/KeyboardNavigation.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Application;
class Control;
class ScrollView;
class Slider;
class TableView;
class View;

/// Keys the window hands over by meaning rather than by code.
enum class InputKey {
    Backspace,
    Return,
    Space,
    MediaPlayPause,
    MediaStop,
    MediaNext,
    MediaPrevious,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Escape,
    Tab,
    BackTab,
    /// Ctrl+Q or Ctrl+W: the window closes as through the window manager.
    Close,
};

/// Routes a desktop window's input into its view tree. One touch at a time (the mouse or the first
/// finger), in the root view's coordinates, with times in seconds: the deepest view under it that takes
/// touches (View::hitTest) finds the control above it — a button highlights and acts on release inside,
/// a switch toggles, a slider drags, a text field takes the keyboard focus — or else the row of a table
/// view; a touch that moves more than kDragThreshold inside a scroll view drags the content instead
/// (cancelling the control or row) and lets go with the finger's speed, so a pull down past the top
/// reaches the refresh control. The wheel scrolls the scroll view under the pointer. Media keys, and the
/// space bar while no text field has the focus, become remote-control events for the first responder;
/// the other keys move around the screen that shows (KeyboardNavigation). A click is a click whether or
/// not the window had the focus. Main thread only.
class InputRouter {
public:
    /// A release this long after the last move leaves the content without momentum.
    static constexpr double kVelocityWindow = 0.1;
    static constexpr float kDragThreshold = 10;

    /// Into the tree of `root` (held weakly), for `application`'s state and remote-control events.
    InputRouter(const std::shared_ptr<View>& root, std::shared_ptr<Application> application);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void touchBegan(graphics::Point point, double time);
    void touchMoved(graphics::Point point, double time);
    void touchEnded(graphics::Point point, double time);
    void touchCancelled();
    bool isTouching() const { return touch_.has_value(); }

    /// A wheel step of `delta` points (positive: towards the content's end) with the pointer at `point`.
    void wheelScrolled(graphics::Point point, graphics::Point delta);

    void keyPressed(InputKey key);
    /// Typed text (UTF-8) for the focused text field.
    void textEntered(const std::string& text);

    /// The window gained or lost the focus: the application becomes active or inactive.
    void windowFocusChanged(bool focused);
    /// The window was asked to close: the application terminates (the run loop ends).
    void closeRequested();

    KeyboardFocus& keyboardFocus() { return keyboardFocus_; }
    KeyboardNavigation& keyboardNavigation() { return keyboardNavigation_; }

private:
    struct Touch {
        std::weak_ptr<Control> control;
        std::weak_ptr<Slider> slider;
        std::weak_ptr<ScrollView> scrollView;
        std::weak_ptr<TableView> table;
        bool dragging = false;
        graphics::Point start;
        graphics::Point last;
        double lastTime = 0;
        graphics::Point previous;
        double previousTime = 0;
    };

    std::shared_ptr<View> root() const { return root_.lock(); }
    graphics::Point pointIn(const View& view, graphics::Point point) const;
    void startDragging(Touch& touch, ScrollView& scrollView);
    void releaseControl(Control& control, graphics::Point point);
    static graphics::Point releaseVelocity(const Touch& touch, double time);
    void sendRemoteControlEvent(RemoteControlEventSubtype subtype);

    std::weak_ptr<View> root_;
    std::shared_ptr<Application> application_;
    KeyboardFocus keyboardFocus_;
    KeyboardNavigation keyboardNavigation_;
    std::optional<Touch> touch_;
};

} // namespace ui
