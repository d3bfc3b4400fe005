#pragma once

#include "animation/MotionButton.h"
#include "styled/LayerStyling.h"

#include <memory>

namespace styled {

/// An animatable button whose layer border, corners and shadow storyboards set by name.
class StyledButton : public ShadowStyling<animation::MotionButton> {
public:
    static std::shared_ptr<StyledButton> create(const graphics::Rect& frame = {}) {
        return std::make_shared<StyledButton>(frame);
    }
    explicit StyledButton(const graphics::Rect& frame = {}) : ShadowStyling(frame) {}
};

} // namespace styled
