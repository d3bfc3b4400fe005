#pragma once

// Posted on the main thread when the on-screen keyboard is about to appear or go. The user info holds
// the keyboard's end frame (a rectangle object, screen coordinates), the animation duration in seconds
// and the animation curve (a view-animation curve number, unshifted).
namespace ui {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";

inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

} // namespace ui
