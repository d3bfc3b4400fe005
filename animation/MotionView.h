#pragma once

#include "animation/Motionable.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace animation {

/// A plain view that plays the named presets and curves.
class MotionView : public Motionable<ui::View> {
public:
    static std::shared_ptr<MotionView> create(const graphics::Rect& frame = {}) {
        return std::make_shared<MotionView>(frame);
    }
    explicit MotionView(const graphics::Rect& frame = {}) : Motionable(frame) {}
};

} // namespace animation
