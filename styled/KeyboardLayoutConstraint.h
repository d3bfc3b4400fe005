#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "styled/LayoutConstraint.h"

namespace styled {

/// A constraint that adds the on-screen keyboard's height to its storyboard constant while the keyboard
/// is shown, animating with the keyboard's own duration and curve.
class KeyboardLayoutConstraint : public LayoutConstraint {
public:
    /// Remembers the storyboard constant and starts observing the keyboard.
    void awakeFromNib() override;

    void keyboardWillShowNotification(const foundation::Notification& notification);
    void keyboardWillHideNotification(const foundation::Notification& notification);
    void updateConstant();

private:
    static void animateLayout(const foundation::Dictionary& userInfo);

    float offset_ = 0;
    float keyboardVisibleHeight_ = 0;
    // Dropping the tokens (with the constraint) removes the observers.
    foundation::NotificationCenter::Token showObserver_;
    foundation::NotificationCenter::Token hideObserver_;
};

} // namespace styled
