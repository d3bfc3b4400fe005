#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace styled {

/// Adds a layer border and corner radius to the view class `Base`. Each value is stored and applied to
/// the layer on every assignment; the stored defaults (clear, 0) are never applied, so an unstyled view
/// keeps its layer's own look.
template <typename Base> class BorderStyling : public Base {
public:
    using Base::Base;

    const graphics::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const graphics::Color& color) {
        borderColor_ = color;
        this->layer()->setBorderColor(borderColor_);
    }
    float borderWidth() const { return borderWidth_; }
    void setBorderWidth(float width) {
        borderWidth_ = width;
        this->layer()->setBorderWidth(borderWidth_);
    }
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius) {
        cornerRadius_ = radius;
        this->layer()->setCornerRadius(cornerRadius_);
    }

private:
    graphics::Color borderColor_ = graphics::Color::clear();
    float borderWidth_ = 0;
    float cornerRadius_ = 0;
};

/// BorderStyling plus a layer shadow, applied the same way.
template <typename Base> class ShadowStyling : public BorderStyling<Base> {
public:
    using BorderStyling<Base>::BorderStyling;

    const graphics::Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const graphics::Color& color) {
        shadowColor_ = color;
        this->layer()->setShadowColor(shadowColor_);
    }
    float shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(float radius) {
        shadowRadius_ = radius;
        this->layer()->setShadowRadius(shadowRadius_);
    }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float opacity) {
        shadowOpacity_ = opacity;
        this->layer()->setShadowOpacity(shadowOpacity_);
    }
    float shadowOffsetY() const { return shadowOffsetY_; }
    /// Only the offset's height changes; the width is read back from the layer and kept.
    void setShadowOffsetY(float offsetY) {
        shadowOffsetY_ = offsetY;
        const auto& layer = this->layer();
        layer->setShadowOffset(graphics::Size{layer->shadowOffset().width, shadowOffsetY_});
    }

private:
    graphics::Color shadowColor_ = graphics::Color::clear();
    float shadowRadius_ = 0;
    float shadowOpacity_ = 0;
    float shadowOffsetY_ = 0;
};

} // namespace styled
