#pragma once

#include "animation/Motionable.h"
#include "platform/ui/controls/TextField.h"

#include <memory>

namespace animation {

/// A text field that plays the named presets and curves.
class MotionTextField : public Motionable<ui::TextField> {
public:
    static std::shared_ptr<MotionTextField> create(const graphics::Rect& frame = {}) {
        return std::make_shared<MotionTextField>(frame);
    }
    explicit MotionTextField(const graphics::Rect& frame = {}) : Motionable(frame) {}
};

} // namespace animation
