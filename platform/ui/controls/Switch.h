#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/controls/Control.h"

#include <memory>
#include <optional>

namespace ui {

/// An on/off control. Toggled by the user it sends ValueChanged; setOn from code sends nothing.
class Switch : public Control {
public:
    static constexpr graphics::Size kSize{51, 31};
    static constexpr double kToggleDuration = 0.25;

    static std::shared_ptr<Switch> create(const graphics::Rect& frame = {});
    explicit Switch(const graphics::Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    /// None: the platform's green.
    const std::optional<graphics::Color>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<graphics::Color> color);
    /// None: white.
    const std::optional<graphics::Color>& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::optional<graphics::Color> color);

    /// The user tapped the switch (the window calls this): flips it, animated, and sends ValueChanged.
    /// Nothing happens while disabled.
    void toggleFromInput();

    /// Made on first use.
    std::shared_ptr<View> thumbView();

    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;

private:
    graphics::Rect thumbFrame() const;
    void updateAppearance(bool animated);

    std::optional<graphics::Color> onTintColor_;
    std::optional<graphics::Color> thumbTintColor_;
    std::shared_ptr<View> thumbView_;
    bool on_ = false;
};

} // namespace ui
