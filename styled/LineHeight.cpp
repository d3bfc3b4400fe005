/*
 * Builds an attributed copy of a text with extra line spacing and a font recreated by name and
 * size. Any missing ingredient ends the work with no result, before anything is styled.
 */
#include "styled/LineHeight.h"

namespace styled {

std::optional<ui::AttributedString> textWithLineHeight(const std::optional<ui::Font>& font,
                                                       const std::optional<std::string>& text,
                                                       float lineHeight) {
    if (!font)
        return std::nullopt;
    std::optional<ui::Font> face = ui::Font::fontWithName(font->fontName(), font->pointSize);
    if (!face || !text)
        return std::nullopt;
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = lineHeight;
    ui::AttributedString styled(*text);
    // The range takes its length from the attributed string, not from the byte count of the source
    // text.
    ui::TextRange whole{0, styled.length()};
    styled.addAttributes({.font = std::nullopt, .foregroundColor = std::nullopt, .paragraphStyle = paragraph},
                         whole);
    styled.addAttributes({.font = face, .foregroundColor = std::nullopt, .paragraphStyle = std::nullopt},
                         whole);
    return styled;
}

} // namespace styled
