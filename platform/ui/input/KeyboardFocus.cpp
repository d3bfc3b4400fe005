/*
 * Keeps one text field at a time in editing and announces when the on-screen keyboard comes and
 * goes. The first focused field raises the keyboard, later ones take it over as it stands, and
 * ending editing lowers it. The field is held weakly, so each typing call first goes through a
 * check that lowers the keyboard if the field has gone. Raising and lowering both flip the text
 * input switch and then post a notification.
 */
#include "platform/ui/input/KeyboardFocus.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/TextGraphemes.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/ViewAnimation.h"

namespace ui {

void KeyboardFocus::focus(const std::shared_ptr<TextField>& field, graphics::Size windowSize) {
    // Focusing the field that already has the focus changes nothing, so its editing is not started
    // a second time.
    if (!field || !field->isEnabled() || field == this->field())
        return;
    if (std::shared_ptr<TextField> previous = this->field())
        previous->setEditing(false);
    field_ = field;
    windowSize_ = windowSize;
    field->setEditing(true);
    if (keyboardShown_)
        return;
    // Set before the switch and the notification run, so a callback that focuses another field
    // does not raise the keyboard twice.
    keyboardShown_ = true;
    if (textInputSwitch_)
        textInputSwitch_(true);
    postKeyboardNotification(kKeyboardWillShowNotification, windowSize_.height - kKeyboardHeight);
}

void KeyboardFocus::endEditing() {
    if (std::shared_ptr<TextField> previous = field())
        previous->setEditing(false);
    field_.reset();
    if (!keyboardShown_)
        return;
    keyboardShown_ = false;
    if (textInputSwitch_)
        textInputSwitch_(false);
    // The end frame starts at the window's bottom edge, out of sight: in a window 1000 high the
    // top is 1000 here, against 1000 - 216 = 784 when the keyboard shows.
    postKeyboardNotification(kKeyboardWillHideNotification, windowSize_.height);
}

std::shared_ptr<TextField> KeyboardFocus::focusedFieldOrLowerKeyboard() {
    std::shared_ptr<TextField> focused = field();
    if (!focused)
        endEditing();
    return focused;
}

void KeyboardFocus::insertText(const std::string& text) {
    if (std::shared_ptr<TextField> focused = focusedFieldOrLowerKeyboard())
        focused->replaceTextByUser(focused->text() + text);
}

void KeyboardFocus::deleteBackward() {
    std::shared_ptr<TextField> focused = focusedFieldOrLowerKeyboard();
    // An empty text is left alone, without an edit by the user.
    if (focused && !focused->text().empty())
        focused->replaceTextByUser(
            focused->text().substr(0, foundation::lastGraphemeClusterStart(focused->text())));
}

void KeyboardFocus::returnPressed() {
    if (std::shared_ptr<TextField> focused = focusedFieldOrLowerKeyboard()) {
        focused->sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
        endEditing();
    }
}

void KeyboardFocus::postKeyboardNotification(const char* name, float top) const {
    foundation::Dictionary info;
    info.set(kKeyboardFrameEndUserInfoKey, objectFromRect({0, top, windowSize_.width, kKeyboardHeight}));
    info.set(kKeyboardAnimationDurationUserInfoKey, foundation::Number::withDouble(kAnimationDuration));
    // The curve number unshifted, as the option field holds it.
    info.set(kKeyboardAnimationCurveUserInfoKey,
             foundation::Number::withInteger(ViewAnimationOptions::CurveEaseInOut >> 16));
    foundation::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

} // namespace ui
