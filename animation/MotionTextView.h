#pragma once

#include "animation/Motionable.h"
#include "platform/ui/views/TextView.h"

#include <memory>

namespace animation {

/// A text view that plays the named presets and curves.
class MotionTextView : public Motionable<ui::TextView> {
public:
    /// Made from a frame together with a text container (which may be none); there is no frame-only form.
    static std::shared_ptr<MotionTextView> create(const graphics::Rect& frame,
                                                  std::shared_ptr<ui::TextContainer> textContainer) {
        return std::make_shared<MotionTextView>(frame, std::move(textContainer));
    }
    /// The form a storyboard loader makes before it sets attributes by key.
    MotionTextView() = default;
    MotionTextView(const graphics::Rect& frame, std::shared_ptr<ui::TextContainer> textContainer)
        : Motionable(frame, std::move(textContainer)) {}
};

} // namespace animation
