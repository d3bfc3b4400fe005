#pragma once

#include "animation/MotionTextView.h"
#include "styled/LayerStyling.h"

#include <memory>

namespace styled {

/// An animatable text view with a layer border and a line spacing that storyboards set by name.
class StyledTextView : public BorderStyling<animation::MotionTextView> {
public:
    static constexpr float kDefaultLineHeight = 1.5f;

    static std::shared_ptr<StyledTextView> create(const graphics::Rect& frame,
                                                  std::shared_ptr<ui::TextContainer> textContainer) {
        return std::make_shared<StyledTextView>(frame, std::move(textContainer));
    }
    /// The form a storyboard loader makes before it sets attributes by key.
    StyledTextView() = default;
    StyledTextView(const graphics::Rect& frame, std::shared_ptr<ui::TextContainer> textContainer)
        : BorderStyling(frame, std::move(textContainer)) {}

    float lineHeight() const { return lineHeight_; }
    /// Restyles the text held now; nothing happens without a font.
    void setLineHeight(float lineHeight);

private:
    float lineHeight_ = kDefaultLineHeight;
};

} // namespace styled
