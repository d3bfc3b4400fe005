#pragma once

#include "platform/ui/views/TextView.h"

#include <memory>

namespace styled {

/// A text view whose intrinsic size follows its text: the frame's width and the height its text needs
/// at that width, or 0 when it holds no text.
class AutoTextView : public ui::TextView {
public:
    static std::shared_ptr<AutoTextView> create(const graphics::Rect& frame,
                                                std::shared_ptr<ui::TextContainer> textContainer) {
        return std::make_shared<AutoTextView>(frame, std::move(textContainer));
    }
    /// The form a storyboard loader makes before it sets attributes by key.
    AutoTextView() = default;
    AutoTextView(const graphics::Rect& frame, std::shared_ptr<ui::TextContainer> textContainer)
        : TextView(frame, std::move(textContainer)) {}

    /// Measures first, then sets the content inset to -4 on every side and lays the view out.
    graphics::Size intrinsicContentSize() override;
};

} // namespace styled
