/*
 * Stores the line spacing and restyles the view's current text when textWithLineHeight gives a
 * result.
 */
#include "styled/StyledTextView.h"

#include "styled/LineHeight.h"

namespace styled {

void StyledTextView::setLineHeight(float lineHeight) {
    lineHeight_ = lineHeight;
    if (auto styled = textWithLineHeight(font(), text(), lineHeight_))
        setAttributedText(std::move(*styled));
}

} // namespace styled
