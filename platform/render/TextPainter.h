#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/View.h"

#include <cairo.h>
#include <cstdint>
#include <optional>
#include <string>

namespace render {

/// How a block of text is laid out; attributed text's own attributes override these run by run.
struct TextStyle {
    ui::Font font;
    graphics::Color color = graphics::Color::black();
    ui::TextAlignment alignment = ui::TextAlignment::Natural;
    ui::LineBreakMode lineBreakMode = ui::LineBreakMode::ByWordWrapping;
    /// 0: as many lines as the text needs (and the height allows).
    std::int64_t numberOfLines = 0;
    float lineSpacing = 0;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// Where a text block sits vertically in its rectangle.
enum class VerticalPlacement { Top, Center };

/// Lays text out and draws it with Pango, using the same font options for drawing and measuring so that
/// measured sizes hold at every scale.
class TextPainter {
public:
    /// Draws the text a label, text field or text view shows, in the view's bounds coordinates. Other views
    /// draw no text.
    static void paintTextOfView(cairo_t* cr, const ui::View& view, const graphics::Rect& bounds);

    /// Where the text of a label or text field may draw, in the view's bounds coordinates; null for views
    /// that draw none or keep it within their bounds.
    static graphics::Rect textExtentOfView(const ui::View& view, const graphics::Rect& bounds);

    /// Draws `text` (styled by `attributed` when given) in `rect`.
    static void paintText(cairo_t* cr, const std::string& text, const ui::AttributedString* attributed,
                          const TextStyle& style, const graphics::Rect& rect, VerticalPlacement placement);

    /// Where paintText with the same arguments may draw (a little beyond, never short of it).
    static graphics::Rect textExtent(const std::string& text, const ui::AttributedString* attributed,
                                     const TextStyle& style, const graphics::Rect& rect,
                                     VerticalPlacement placement);

    /// The size of the lines kept of `text` wrapped at `maxWidth` (not wrapped when 0 or infinite).
    static graphics::Size measure(const std::string& text, const TextStyle& style, float maxWidth);

    /// Characters of `text` that no installed face of the font has a glyph for.
    static int unknownGlyphCount(const std::string& text, const ui::Font& font);

    /// Installs the Pango measurer behind ui::measureText (so sizeThatFits is exact).
    static void installTextMeasurer();
    /// Pins text to the DejaVu faces (see FontMap) and installs the measurer that lays text out with
    /// them, so layout, windows, pictures and benchmarks agree on every glyph. False, with the reason in
    /// `error`, when the faces cannot be pinned; the measurer is installed either way.
    static bool usePinnedFaces(std::string* error = nullptr);

    /// The family the system font and every missing family fall back to.
    static constexpr const char* kFallbackFamily = "DejaVu Sans";
};

} // namespace render
