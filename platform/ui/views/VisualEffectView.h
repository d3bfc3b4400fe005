#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/graphics/Color.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ui {

/// The looks of a blur: how light the tint laid over the blurred backdrop is.
enum class BlurEffectStyle : std::int64_t { ExtraLight = 0, Light = 1, Dark = 2 };

/// A blur of what lies beneath a view, in one style.
class BlurEffect : public foundation::RuntimeObject {
public:
    /// How far the backdrop is spread, in points.
    static constexpr float kBlurRadius = 20;

    static std::shared_ptr<const BlurEffect> effectWithStyle(BlurEffectStyle style);
    /// None for a number that is no style.
    static std::optional<BlurEffectStyle> styleFromNumber(std::int64_t number);
    explicit BlurEffect(BlurEffectStyle style) : style_(style) {}

    BlurEffectStyle style() const { return style_; }
    /// Laid over the blurred backdrop.
    graphics::Color tintColor() const;

private:
    BlurEffectStyle style_;
};

/// A view that shows what lies beneath it blurred (the painter blurs it), then its own subviews.
/// Without an effect it shows only its subviews.
class VisualEffectView : public View {
public:
    static std::shared_ptr<VisualEffectView> create(std::shared_ptr<const BlurEffect> effect);
    explicit VisualEffectView(std::shared_ptr<const BlurEffect> effect = nullptr);

    const std::shared_ptr<const BlurEffect>& effect() const { return effect_; }
    void setEffect(std::shared_ptr<const BlurEffect> effect);

private:
    std::shared_ptr<const BlurEffect> effect_;
};

} // namespace ui
