/*
 * Turns touches, wheel turns, keys and window events into calls on views, keyboard helpers and the
 * application. touchBegan picks the target by hit test (a slider, another control or a table row)
 * and also remembers the scroll view around it. touchMoved feeds the slider or control; unless a
 * slider is tracking, a long enough move hands the touch to the scroll view. touchEnded or
 * touchCancelled finishes whichever holds the touch by then. One touch is tracked at a time, in
 * touch_, with points in the root view's coordinates.
 */
#include "platform/ui/input/InputRouter.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controls/RefreshControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TableView.h"

#include <cmath>

namespace ui {

namespace {

/// The control a touch on `view` goes to: the nearest enabled one at or above it, below any scroll view.
/// A refresh control is part of its scroll view's content, which the touch drags.
std::shared_ptr<Control> controlFor(const std::shared_ptr<View>& view) {
    // Stops at a scroll view even when scrolling is off, so a control that contains the scroll
    // view never gets its touches; a disabled control is passed over and the search goes on
    // upwards.
    for (std::shared_ptr<View> at = view; at; at = at->superview()) {
        if (std::dynamic_pointer_cast<ScrollView>(at))
            return nullptr;
        auto control = std::dynamic_pointer_cast<Control>(at);
        if (control && control->isEnabled() && !std::dynamic_pointer_cast<RefreshControl>(control))
            return control;
    }
    return nullptr;
}

std::shared_ptr<ScrollView> scrollViewFor(const std::shared_ptr<View>& view) {
    for (std::shared_ptr<View> at = view; at; at = at->superview()) {
        auto scrollView = std::dynamic_pointer_cast<ScrollView>(at);
        // A scroll view with scrolling off is skipped, so an enabled one around it can take the
        // drag.
        if (scrollView && scrollView->isScrollEnabled())
            return scrollView;
    }
    return nullptr;
}

float distance(graphics::Point a, graphics::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// The application must not be null: remote control events, focus changes and closing dereference
// it unchecked.
InputRouter::InputRouter(const std::shared_ptr<View>& root, std::shared_ptr<Application> application)
    : root_(root), application_(std::move(application)), keyboardNavigation_(root) {}

graphics::Point InputRouter::pointIn(const View& view, graphics::Point point) const {
    return view.convertPointFromView(point, root());
}

void InputRouter::touchBegan(graphics::Point point, double time) {
    // A touch still in progress is cancelled first, so its target is not left pressed or tracking
    // when touch_ is replaced.
    touchCancelled();
    keyboardNavigation_.dropFocus();
    const std::shared_ptr<View> top = root();
    if (!top)
        return;
    const std::shared_ptr<View> hit = top->hitTest(point);
    Touch touch;
    // The previous point starts at the touch point, so even a drag made of a single move has two
    // samples for its release velocity.
    touch.start = touch.last = touch.previous = point;
    touch.lastTime = touch.previousTime = time;
    const std::shared_ptr<Control> control = controlFor(hit);
    const std::shared_ptr<ScrollView> scrollView = scrollViewFor(hit);
    touch.scrollView = scrollView;
    if (auto slider = std::dynamic_pointer_cast<Slider>(control)) {
        // A slider that refuses the point leaves both slider and control empty, which lets the
        // surrounding scroll view still take a drag.
        if (slider->beginTrackingAt(pointIn(*slider, point)))
            touch.slider = slider;
    } else if (control) {
        control->touchDown(pointIn(*control, point));
        touch.control = control;
    } else if (auto table = std::dynamic_pointer_cast<TableView>(scrollView)) {
        table->beginRowTouch(pointIn(*table, point));
        touch.table = table;
    }
    touch_ = touch;
}

void InputRouter::touchMoved(graphics::Point point, double time) {
    if (!touch_)
        return;
    Touch& touch = *touch_;
    touch.previous = touch.last;
    touch.previousTime = touch.lastTime;
    touch.last = point;
    touch.lastTime = time;
    // A tracking slider keeps the touch to the end, so its enclosing scroll view never starts a
    // drag.
    if (std::shared_ptr<Slider> slider = touch.slider.lock()) {
        slider->continueTrackingAt(pointIn(*slider, point));
        return;
    }
    std::shared_ptr<ScrollView> scrollView = touch.scrollView.lock();
    // Measured from the start, so slow small moves add up; once dragging, coming back near the
    // start does not stop it.
    if (scrollView && (touch.dragging || distance(point, touch.start) >= kDragThreshold)) {
        if (!touch.dragging)
            startDragging(touch, *scrollView);
        scrollView->dragTo(point);
        return;
    }
    if (std::shared_ptr<Control> control = touch.control.lock())
        control->touchMoved(pointIn(*control, point));
}

void InputRouter::startDragging(Touch& touch, ScrollView& scrollView) {
    if (std::shared_ptr<Control> control = touch.control.lock())
        control->touchCancelled();
    // Cleared so a later touchCancelled does not cancel the control a second time.
    touch.control.reset();
    touch.table.reset();
    touch.dragging = true;
    // From where the finger went down, so the content follows it exactly; a table drops its row touch.
    scrollView.beginDrag(touch.start);
}

void InputRouter::touchEnded(graphics::Point point, double time) {
    if (!touch_)
        return;
    // Copied and cleared before any callback, so a handler that re-enters the router, for instance
    // through closeRequested, finds no touch to cancel again.
    const Touch touch = *touch_;
    touch_.reset();
    if (std::shared_ptr<Slider> slider = touch.slider.lock()) {
        slider->continueTrackingAt(pointIn(*slider, point));
        slider->endTracking();
    } else if (touch.dragging) {
        if (std::shared_ptr<ScrollView> scrollView = touch.scrollView.lock()) {
            scrollView->dragTo(point);
            scrollView->endDrag(releaseVelocity(touch, time));
        }
    } else if (std::shared_ptr<Control> control = touch.control.lock()) {
        releaseControl(*control, point);
    } else if (std::shared_ptr<TableView> table = touch.table.lock()) {
        table->endRowTouch(pointIn(*table, point));
    }
}

void InputRouter::releaseControl(Control& control, graphics::Point point) {
    const graphics::Point local = pointIn(control, point);
    // Only a release inside flips the switch or focuses the field, and both happen before touchUp,
    // which is called wherever the finger lifts.
    if (control.pointInside(local)) {
        if (auto toggle = dynamic_cast<Switch*>(&control)) {
            toggle->toggleFromInput();
        } else if (auto field = dynamic_cast<TextField*>(&control)) {
            if (const std::shared_ptr<View> top = root())
                keyboardFocus_.focus(std::static_pointer_cast<TextField>(field->shared_from_this()),
                                     top->bounds().size);
        }
    }
    control.touchUp(local);
}

graphics::Point InputRouter::releaseVelocity(const Touch& touch, double time) {
    const double interval = touch.lastTime - touch.previousTime;
    // A finger that rested before lifting gives no velocity, and a zero or negative interval is
    // kept out of the division.
    if (time - touch.lastTime > kVelocityWindow || interval <= 0)
        return {};
    // Taken from the last two samples, not the release point: y going from 300 to 290 in 0.02
    // gives -10 / 0.02 = -500.
    return {static_cast<float>((touch.last.x - touch.previous.x) / interval),
            static_cast<float>((touch.last.y - touch.previous.y) / interval)};
}

void InputRouter::touchCancelled() {
    if (!touch_)
        return;
    const Touch touch = *touch_;
    touch_.reset();
    // Nothing gets a final point here, unlike in touchEnded: the slider ends where it was last
    // tracked and a drag ends with zero velocity.
    if (std::shared_ptr<Slider> slider = touch.slider.lock())
        slider->endTracking();
    if (std::shared_ptr<Control> control = touch.control.lock())
        control->touchCancelled();
    if (std::shared_ptr<TableView> table = touch.table.lock())
        table->cancelRowTouch();
    if (std::shared_ptr<ScrollView> scrollView = touch.scrollView.lock(); scrollView && touch.dragging)
        scrollView->endDrag({});
}

void InputRouter::wheelScrolled(graphics::Point point, graphics::Point delta) {
    const std::shared_ptr<View> top = root();
    if (!top)
        return;
    if (std::shared_ptr<ScrollView> scrollView = scrollViewFor(top->hitTest(point)))
        scrollView->scrollByWheel(delta);
}

void InputRouter::keyPressed(InputKey key) {
    switch (key) {
    case InputKey::Backspace:
        keyboardFocus_.deleteBackward();
        break;
    case InputKey::Return:
        // A focused field takes Return at once; otherwise navigation is asked first, and
        // keyboardFocus_ gets the key only when navigation returns false.
        if (keyboardFocus_.field() || !keyboardNavigation_.returnPressed())
            keyboardFocus_.returnPressed();
        break;
    case InputKey::Space:
        // While a field has the focus the space arrives as typed text.
        if (!keyboardFocus_.field())
            sendRemoteControlEvent(RemoteControlEventSubtype::TogglePlayPause);
        break;
    case InputKey::MediaPlayPause:
        sendRemoteControlEvent(RemoteControlEventSubtype::TogglePlayPause);
        break;
    case InputKey::MediaStop:
        sendRemoteControlEvent(RemoteControlEventSubtype::Stop);
        break;
    case InputKey::MediaNext:
        sendRemoteControlEvent(RemoteControlEventSubtype::NextTrack);
        break;
    case InputKey::MediaPrevious:
        sendRemoteControlEvent(RemoteControlEventSubtype::PreviousTrack);
        break;
    case InputKey::Up:
        keyboardNavigation_.scroll(KeyboardNavigation::Scroll::LineUp);
        break;
    case InputKey::Down:
        keyboardNavigation_.scroll(KeyboardNavigation::Scroll::LineDown);
        break;
    case InputKey::PageUp:
        keyboardNavigation_.scroll(KeyboardNavigation::Scroll::PageUp);
        break;
    case InputKey::PageDown:
        keyboardNavigation_.scroll(KeyboardNavigation::Scroll::PageDown);
        break;
    case InputKey::Home:
        keyboardNavigation_.scroll(KeyboardNavigation::Scroll::Home);
        break;
    case InputKey::End:
        keyboardNavigation_.scroll(KeyboardNavigation::Scroll::End);
        break;
    case InputKey::Escape:
        // Escape leaves a text field first, as its Return would.
        if (keyboardFocus_.field())
            keyboardFocus_.endEditing();
        else
            keyboardNavigation_.escapePressed();
        break;
    case InputKey::Tab:
    case InputKey::BackTab:
        // One call serves both keys: true for Tab, false for BackTab.
        keyboardNavigation_.moveFocus(key == InputKey::Tab);
        break;
    case InputKey::Close:
        closeRequested();
        break;
    }
}

void InputRouter::textEntered(const std::string& text) {
    keyboardFocus_.insertText(text);
}

void InputRouter::sendRemoteControlEvent(RemoteControlEventSubtype subtype) {
    // The same road as the desktop's media controls.
    application_->sendRemoteControlEvent(RemoteControlEvent{subtype});
}

void InputRouter::windowFocusChanged(bool focused) {
    // Comes before the state change, so the touch's targets are finished with before the
    // application turns inactive.
    if (!focused)
        touchCancelled();
    application_->setApplicationState(focused ? ApplicationState::Active : ApplicationState::Inactive);
}

void InputRouter::closeRequested() {
    // Ends tracking and dragging before the application is told to terminate.
    touchCancelled();
    application_->terminate();
}

} // namespace ui
