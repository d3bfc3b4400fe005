/*
 * Implements a blur style lookup and a view that holds one blur effect; each style maps to a white
 * level and an opacity for the tint. The view only stores the effect and asks to be redrawn,
 * leaving the blurring to the painter.
 */
#include "platform/ui/views/VisualEffectView.h"

namespace ui {

std::shared_ptr<const BlurEffect> BlurEffect::effectWithStyle(BlurEffectStyle style) {
    return std::make_shared<const BlurEffect>(style);
}

// Relies on the styles being numbered without gaps: 1 gives Light, while -1 and 3 give none and
// are never cast.
std::optional<BlurEffectStyle> BlurEffect::styleFromNumber(std::int64_t number) {
    if (number < static_cast<std::int64_t>(BlurEffectStyle::ExtraLight) ||
        number > static_cast<std::int64_t>(BlurEffectStyle::Dark))
        return std::nullopt;
    return static_cast<BlurEffectStyle>(number);
}

graphics::Color BlurEffect::tintColor() const {
    switch (style_) {
    case BlurEffectStyle::ExtraLight:
        return graphics::Color::withWhite(0.97f, 0.8f);
    case BlurEffectStyle::Light:
        return graphics::Color::withWhite(1, 0.3f);
    case BlurEffectStyle::Dark:
        return graphics::Color::withWhite(0.11f, 0.73f);
    }
    return graphics::Color::clear();
}

std::shared_ptr<VisualEffectView> VisualEffectView::create(std::shared_ptr<const BlurEffect> effect) {
    return std::make_shared<VisualEffectView>(std::move(effect));
}

VisualEffectView::VisualEffectView(std::shared_ptr<const BlurEffect> effect) : effect_(std::move(effect)) {}

void VisualEffectView::setEffect(std::shared_ptr<const BlurEffect> effect) {
    effect_ = std::move(effect);
    // The painter reads the effect when it draws, so a change needs a redraw to show.
    setNeedsDisplay();
}

} // namespace ui
