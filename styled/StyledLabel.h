#pragma once

#include "animation/MotionLabel.h"

#include <memory>

namespace styled {

/// An animatable label with a line spacing that storyboards set by name.
class StyledLabel : public animation::MotionLabel {
public:
    static constexpr float kDefaultLineHeight = 1.5f;

    static std::shared_ptr<StyledLabel> create(const graphics::Rect& frame = {}) {
        return std::make_shared<StyledLabel>(frame);
    }
    explicit StyledLabel(const graphics::Rect& frame = {}) : MotionLabel(frame) {}

    float lineHeight() const { return lineHeight_; }
    /// Restyles the text held now; plain text assigned later stays unstyled until the next assignment.
    void setLineHeight(float lineHeight);

private:
    float lineHeight_ = kDefaultLineHeight;
};

} // namespace styled
