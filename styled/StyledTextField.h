#pragma once

#include "animation/MotionTextField.h"
#include "styled/LayerStyling.h"

#include <memory>

namespace styled {

/// An animatable text field with a placeholder colour, padding views, a layer border and a line spacing
/// that storyboards set by name.
class StyledTextField : public BorderStyling<animation::MotionTextField> {
public:
    static constexpr float kDefaultLineHeight = 1.5f;

    static std::shared_ptr<StyledTextField> create(const graphics::Rect& frame = {}) {
        return std::make_shared<StyledTextField>(frame);
    }
    explicit StyledTextField(const graphics::Rect& frame = {}) : BorderStyling(frame) {}

    const graphics::Color& placeholderColor() const { return placeholderColor_; }
    /// Restyles the placeholder held now and lays the field out; without a placeholder only stores.
    void setPlaceholderColor(const graphics::Color& color);
    /// One p x p view serves as both the left and the right view.
    float sidePadding() const { return sidePadding_; }
    void setSidePadding(float padding);
    /// A new p x 0 left view.
    float leftPadding() const { return leftPadding_; }
    void setLeftPadding(float padding);
    /// A new p x 0 right view.
    float rightPadding() const { return rightPadding_; }
    void setRightPadding(float padding);
    float lineHeight() const { return lineHeight_; }
    void setLineHeight(float lineHeight);

private:
    graphics::Color placeholderColor_ = graphics::Color::clear();
    float sidePadding_ = 0;
    float leftPadding_ = 0;
    float rightPadding_ = 0;
    float lineHeight_ = kDefaultLineHeight;
};

} // namespace styled
