/*
 * Sizes a text view to its text at the current frame width.
 */
#include "styled/AutoTextView.h"

#include "styled/TextHelpers.h"

#include <limits>

namespace styled {

graphics::Size AutoTextView::intrinsicContentSize() {
    // The largest float as height leaves the width as the one real limit.
    float fittedHeight = sizeThatFits({frame().width(), std::numeric_limits<float>::max()}).height;
    float width = frame().width();
    std::int64_t characters = characterCount(text());
    setContentInset({-4, -4, -4, -4});
    layoutIfNeeded();
    return {width, characters == 0 ? 0 : fittedHeight};
}

} // namespace styled
