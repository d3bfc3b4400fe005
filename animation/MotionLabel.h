#pragma once

#include "animation/Motionable.h"
#include "platform/ui/views/Label.h"

#include <memory>

namespace animation {

/// A label that plays the named presets and curves.
class MotionLabel : public Motionable<ui::Label> {
public:
    static std::shared_ptr<MotionLabel> create(const graphics::Rect& frame = {}) {
        return std::make_shared<MotionLabel>(frame);
    }
    explicit MotionLabel(const graphics::Rect& frame = {}) : Motionable(frame) {}
};

} // namespace animation
