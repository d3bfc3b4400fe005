#pragma once

#include "animation/Motionable.h"
#include "platform/ui/controls/Button.h"

#include <memory>

namespace animation {

/// A button that plays the named presets and curves.
class MotionButton : public Motionable<ui::Button> {
public:
    static std::shared_ptr<MotionButton> create(const graphics::Rect& frame = {}) {
        return std::make_shared<MotionButton>(frame);
    }
    explicit MotionButton(const graphics::Rect& frame = {}) : Motionable(frame) {}
};

} // namespace animation
