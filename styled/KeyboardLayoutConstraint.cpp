/*
 * Moves a layout constraint with the on-screen keyboard by adding the keyboard's height to the
 * constant it had when loaded. Waking from the nib stores that constant and registers for the show
 * and hide notifications. Each handler updates the height, then the constant, and then animates
 * the layout with the timing the notification carries.
 */
#include "styled/KeyboardLayoutConstraint.h"

#include "platform/ui/controllers/Window.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/ViewAnimation.h"

namespace styled {

namespace {

const foundation::Number* numberUnder(const foundation::Dictionary& userInfo, const char* key) {
    const foundation::Object* value = userInfo.find(key);
    return value ? value->number() : nullptr;
}

} // namespace

void KeyboardLayoutConstraint::awakeFromNib() {
    LayoutConstraint::awakeFromNib();
    offset_ = constant();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The handlers hold a weak pointer, so being registered does not keep the constraint alive.
    std::weak_ptr<KeyboardLayoutConstraint> weakSelf =
        std::static_pointer_cast<KeyboardLayoutConstraint>(shared_from_this());
    showObserver_ = center.addObserver(ui::kKeyboardWillShowNotification, nullptr, nullptr,
                                       [weakSelf](const foundation::Notification& notification) {
                                           if (auto self = weakSelf.lock())
                                               self->keyboardWillShowNotification(notification);
                                       });
    hideObserver_ = center.addObserver(ui::kKeyboardWillHideNotification, nullptr, nullptr,
                                       [weakSelf](const foundation::Notification& notification) {
                                           if (auto self = weakSelf.lock())
                                               self->keyboardWillHideNotification(notification);
                                       });
}

// A notification without user info carries an empty dictionary.
void KeyboardLayoutConstraint::keyboardWillShowNotification(const foundation::Notification& notification) {
    const foundation::Dictionary& userInfo = notification.userInfo;
    if (userInfo.empty())
        return;
    // Without a readable frame the last height stays. The height is replaced, not added up: with
    // an offset of 20, heights of 300 and then 260 give 320 and then 280.
    if (const foundation::Object* endFrame = userInfo.find(ui::kKeyboardFrameEndUserInfoKey))
        if (auto frame = ui::rectFromObject(*endFrame))
            keyboardVisibleHeight_ = frame->size.height;
    updateConstant();
    animateLayout(userInfo);
}

void KeyboardLayoutConstraint::keyboardWillHideNotification(const foundation::Notification& notification) {
    // Done even without user info, so the constant returns to offset_; only the animation is left
    // out.
    keyboardVisibleHeight_ = 0;
    updateConstant();
    if (!notification.userInfo.empty())
        animateLayout(notification.userInfo);
}

void KeyboardLayoutConstraint::updateConstant() {
    setConstant(offset_ + keyboardVisibleHeight_);
}

// Call this after updateConstant, since the block lays the window out with the constant as it then
// stands.
void KeyboardLayoutConstraint::animateLayout(const foundation::Dictionary& userInfo) {
    const foundation::Number* duration = numberUnder(userInfo, ui::kKeyboardAnimationDurationUserInfoKey);
    const foundation::Number* curve = numberUnder(userInfo, ui::kKeyboardAnimationCurveUserInfoKey);
    if (!duration || !curve)
        return;
    // The options take the curve from bit 16 up, so a curve of 7 becomes 0x70000.
    const auto options = static_cast<unsigned>(curve->unsignedLongValue() << 16);
    ui::View::animateWithDuration(duration->doubleValue(), 0, options, [] {
        if (auto window = ui::Window::keyWindow())
            window->layoutIfNeeded();
    });
}

} // namespace styled
