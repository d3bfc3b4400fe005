#pragma once

#include "animation/MotionView.h"
#include "styled/LayerStyling.h"

#include <memory>

namespace styled {

/// An animatable view whose layer border, corners and shadow storyboards set by name.
class StyledView : public ShadowStyling<animation::MotionView> {
public:
    static std::shared_ptr<StyledView> create(const graphics::Rect& frame = {}) {
        return std::make_shared<StyledView>(frame);
    }
    explicit StyledView(const graphics::Rect& frame = {}) : ShadowStyling(frame) {}
};

} // namespace styled
