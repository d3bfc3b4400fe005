/*
 * Stores the line spacing and restyles the label's current text when textWithLineHeight gives a
 * result.
 */
#include "styled/StyledLabel.h"

#include "styled/LineHeight.h"

namespace styled {

void StyledLabel::setLineHeight(float lineHeight) {
    lineHeight_ = lineHeight;
    if (auto styled = textWithLineHeight(font(), text(), lineHeight_))
        setAttributedText(std::move(*styled));
}

} // namespace styled
