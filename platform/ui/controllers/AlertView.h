#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;

/// What an alert tells its delegate; every call does nothing unless overridden.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    /// The button at `buttonIndex` was chosen (0 is the cancel button when there is one).
    virtual void alertViewClickedButtonAtIndex(AlertView& /*alertView*/, std::int64_t /*buttonIndex*/) {}
    /// Once the alert has left the window.
    virtual void alertViewDidDismissWithButtonIndex(AlertView& /*alertView*/, std::int64_t /*buttonIndex*/) {}
};

/// A message box over the key window: title, message and buttons (the cancel button first). A chosen
/// button tells the delegate and closes the alert.
class AlertView : public View {
public:
    static std::shared_ptr<AlertView> create(std::optional<std::string> title,
                                             std::optional<std::string> message,
                                             const std::shared_ptr<AlertViewDelegate>& delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});
    AlertView();

    std::optional<std::string> title() const { return titleLabel_->text(); }
    void setTitle(std::optional<std::string> title);
    std::optional<std::string> message() const { return messageLabel_->text(); }
    void setMessage(std::optional<std::string> message);
    /// Held weakly.
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AlertViewDelegate>& delegate) { delegate_ = delegate; }

    /// Appends a button; returns its index.
    std::int64_t addButtonWithTitle(const std::string& title);
    std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttons_.size()); }
    std::optional<std::string> buttonTitleAtIndex(std::int64_t index) const;
    /// -1 without a cancel button.
    std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(std::int64_t index) { cancelButtonIndex_ = index; }
    /// The view of the button at `index`, for the painter and for touches.
    std::shared_ptr<Button> buttonAtIndex(std::int64_t index) const;
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<Label>& messageLabel() const { return messageLabel_; }

    /// Covers the key window (dimming it) with the alert's box in the middle. The shown alert keeps
    /// itself alive until it is dismissed. Without a key window nothing is shown.
    void show();
    bool isVisible() const { return visible_; }
    /// Takes the alert off the window and tells the delegate it did (a tapped button first tells the
    /// delegate which button was clicked).
    void dismissWithClickedButtonIndex(std::int64_t buttonIndex, bool animated);

    /// The box in the middle with the labels above the buttons.
    void layoutSubviews() override;

private:
    std::shared_ptr<AlertView> self();
    void buttonTapped(std::int64_t index);
    void attachBox();

    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    // Lines above the buttons, and between two buttons sharing a row.
    std::vector<std::shared_ptr<View>> buttonSeparators_;
    std::shared_ptr<View> buttonDivider_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::int64_t cancelButtonIndex_ = -1;
    bool visible_ = false;
};

} // namespace ui
