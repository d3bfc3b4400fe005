#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/controls/TextField.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

/// The text field that takes the keyboard's typing, and the on-screen keyboard that comes with it: focusing
/// a field starts its editing and posts the keyboard will-show notification (once, while the keyboard is
/// up), ending editing posts will-hide. The keyboard is a band of kKeyboardHeight at the bottom of the
/// window. Main thread only.
class KeyboardFocus {
public:
    static constexpr float kKeyboardHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    /// Told to start (true) or stop the desktop's text input as a field gains or loses the focus.
    using TextInputSwitch = std::function<void(bool on)>;
    void setTextInputSwitch(TextInputSwitch textInputSwitch) {
        textInputSwitch_ = std::move(textInputSwitch);
    }

    /// Moves the focus to `field` in a window of `windowSize`; nothing for a disabled field.
    void focus(const std::shared_ptr<TextField>& field, graphics::Size windowSize);
    /// Ends the focused field's editing and lowers the keyboard.
    void endEditing();
    /// None once the focused field has gone.
    std::shared_ptr<TextField> field() const { return field_.lock(); }
    bool isKeyboardShown() const { return keyboardShown_; }

    // Typing, for the focused field; with none (or one that has gone) the keyboard is lowered.
    void insertText(const std::string& text);
    /// Removes the last character (a whole grapheme: a letter with its marks, a flag).
    void deleteBackward();
    /// The return key: EditingDidEndOnExit, then editing ends.
    void returnPressed();

private:
    std::shared_ptr<TextField> focusedFieldOrLowerKeyboard();
    void postKeyboardNotification(const char* name, float top) const;

    std::weak_ptr<TextField> field_;
    TextInputSwitch textInputSwitch_;
    graphics::Size windowSize_;
    bool keyboardShown_ = false;
};

} // namespace ui
