/*
 * Lays out text with Pango and paints or measures it through Cairo, for plain strings as well as
 * labels, text fields and text views. Each kind of view is turned into a style and a rectangle for
 * paintText, which takes its layout from the shared TextLayoutCache and sets one up only when the
 * cache has none that fits. The measuring methods build their own layouts on a tiny surface that
 * is never shown. Both roads go through the same font options and the same configure(), which is
 * what keeps measured and painted sizes in step. Callers deal in points; Pango's integers are
 * PANGO_SCALE to the point.
 */
#include "platform/render/TextPainter.h"

#include "platform/render/FontMap.h"
#include "platform/render/TextLayoutCache.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextMeasurement.h"
#include "platform/ui/views/TextView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <pango/pangocairo.h>
#include <vector>

namespace render {

namespace {

// For reference-counted GObjects such as layouts: deleting gives up one reference, and the object
// goes with its last one.
struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

struct AttrListDeleter {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
using AttrListPtr = std::unique_ptr<PangoAttrList, AttrListDeleter>;

PangoWeight pangoWeight(ui::FontWeight weight) {
    switch (weight) {
    case ui::FontWeight::Light:
        return PANGO_WEIGHT_LIGHT;
    case ui::FontWeight::Regular:
        return PANGO_WEIGHT_NORMAL;
    case ui::FontWeight::Medium:
        return PANGO_WEIGHT_MEDIUM;
    case ui::FontWeight::Semibold:
        return PANGO_WEIGHT_SEMIBOLD;
    case ui::FontWeight::Bold:
        return PANGO_WEIGHT_BOLD;
    }
    // Reached only by a value outside the enumerators, since the switch has no default.
    return PANGO_WEIGHT_NORMAL;
}

// Pango tries the families of a comma-separated list in order, so a named font is followed by the
// fallback family for characters it lacks. An empty or system family name asks for the fallback
// alone. A size that is zero, negative or not finite becomes 17.
FontDescriptionPtr fontDescription(const ui::Font& font) {
    FontDescriptionPtr description(pango_font_description_new());
    const std::string family = font.familyName.empty() || font.familyName == ui::Font::kSystemFamilyName
                                   ? std::string(TextPainter::kFallbackFamily)
                                   : font.familyName + "," + TextPainter::kFallbackFamily;
    pango_font_description_set_family(description.get(), family.c_str());
    pango_font_description_set_weight(description.get(), pangoWeight(font.weight));
    pango_font_description_set_style(description.get(),
                                     font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Absolute: one point is one unit of the Cairo user space, whatever the screen's resolution.
    const float size = std::isfinite(font.pointSize) && font.pointSize > 0 ? font.pointSize : 17.0f;
    // Pango counts 1024 units to the point here, so 17 points are passed as 17408.
    pango_font_description_set_absolute_size(description.get(), static_cast<double>(size) * PANGO_SCALE);
    return description;
}

// Unhinted metrics keep widths independent of the device scale, so a size measured once fits at 1× and 2×.
void applyFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    // The Pango context keeps its own copy of the options, so these can go.
    cairo_font_options_destroy(options);
}

LayoutPtr makeLayout(cairo_t* cr) {
    LayoutPtr layout(pango_cairo_create_layout(cr));
    applyFontOptions(pango_layout_get_context(layout.get()));
    // A layout must be told when its context was altered behind its back, or it may go on using
    // what it worked out with the former options.
    pango_layout_context_changed(layout.get());
    return layout;
}

// Made on first use and kept for the life of the process. One pixel is enough, because layouts are
// only measured on it; its transform stays the identity, so user units are points.
cairo_t* measuringContext() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    static cairo_t* context = cairo_create(surface);
    return context;
}

// Maps 0–1 to Pango's 16-bit range and clamps what lies outside: 0.5 gives 32768, 1.2 gives 65535.
guint16 channel(float value) {
    return static_cast<guint16>(std::lround(std::clamp(value, 0.0f, 1.0f) * 65535));
}

// Byte offsets of UTF-16 positions in valid UTF-8 text; index i is the byte where code unit i begins.
std::vector<std::size_t> byteOffsetsOfUTF16(const std::string& text) {
    // For "a😀b" (1 + 4 + 1 bytes) the result is 0, 1, 1, 5, 6: the emoji takes two UTF-16 units,
    // both pointing at its first byte, and the last entry is the end of the text. The loop stops
    // at a NUL, but configure() lets only validated text through, and validation refuses a NUL
    // inside.
    std::vector<std::size_t> offsets;
    const char* begin = text.c_str();
    for (const char* p = begin; *p != '\0'; p = g_utf8_next_char(p)) {
        offsets.push_back(static_cast<std::size_t>(p - begin));
        if (g_utf8_get_char(p) >= 0x10000) {
            offsets.push_back(static_cast<std::size_t>(p - begin));
        }
    }
    offsets.push_back(text.size());
    return offsets;
}

// Turns runs counted in UTF-16 units into Pango attributes counted in bytes. In "a😀b" a run at 1
// of length 2 covers bytes 1 to 5. A run that ends between the emoji's two units leaves the emoji
// out, while one that starts there takes it in.
void addRunAttributes(PangoAttrList* list, const ui::AttributedString& attributed) {
    const std::vector<std::size_t> offsets = byteOffsetsOfUTF16(attributed.string());
    // The last offset marks the end and is not a unit. Clamping to this count turns a run that
    // starts past the text into an empty one.
    const std::size_t units = offsets.size() - 1;
    for (const ui::AttributedString::Run& run : attributed.runs()) {
        const std::size_t first = std::min(run.range.location, units);
        const std::size_t last = std::min(run.range.location + run.range.length, units);
        const auto start = static_cast<guint>(offsets[first]);
        const auto end = static_cast<guint>(offsets[last]);
        // change() replaces what an earlier run set over the same characters: later runs win.
        const auto put = [&](PangoAttribute* attribute) {
            // The range must be set before the attribute is handed over: the list orders its
            // entries by start index and owns the attribute from then on.
            attribute->start_index = start;
            attribute->end_index = end;
            pango_attr_list_change(list, attribute);
        };
        if (run.attributes.font) {
            // The attribute copies the description, so the temporary may die at the end of the
            // statement.
            put(pango_attr_font_desc_new(fontDescription(*run.attributes.font).get()));
        }
        if (run.attributes.foregroundColor) {
            const graphics::Color& color = *run.attributes.foregroundColor;
            put(pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue)));
            // Pango takes a foreground alpha of 0 as not set, so a fully clear colour is passed as
            // 1 of 65535, which cannot be seen.
            put(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(color.alpha))));
        }
    }
}

PangoAlignment pangoAlignment(ui::TextAlignment alignment) {
    switch (alignment) {
    case ui::TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case ui::TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    // Justified text is left-aligned here too; the stretching of its lines is switched on
    // separately in configure().
    case ui::TextAlignment::Left:
    case ui::TextAlignment::Justified:
    case ui::TextAlignment::Natural:
        return PANGO_ALIGN_LEFT;
    }
    return PANGO_ALIGN_LEFT;
}

PangoEllipsizeMode ellipsizeMode(ui::LineBreakMode mode) {
    switch (mode) {
    case ui::LineBreakMode::ByTruncatingHead:
        return PANGO_ELLIPSIZE_START;
    case ui::LineBreakMode::ByTruncatingMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case ui::LineBreakMode::ByTruncatingTail:
        return PANGO_ELLIPSIZE_END;
    // Without an ellipsis Pango lays out every line, so keptLinesExtent() and the clip in
    // paintText() enforce the line limit instead.
    case ui::LineBreakMode::ByWordWrapping:
    case ui::LineBreakMode::ByCharWrapping:
    case ui::LineBreakMode::ByClipping:
        return PANGO_ELLIPSIZE_NONE;
    }
    return PANGO_ELLIPSIZE_NONE;
}

// Attributed text's first paragraph style stands for the whole text.
TextStyle effectiveStyle(TextStyle style, const ui::AttributedString* attributed) {
    // The length is checked first because index 0 exists only in non-empty text. Font, colour and
    // line limit stay those of the given style.
    if (attributed && attributed->length() > 0) {
        if (const std::optional<ui::ParagraphStyle> paragraph =
                attributed->attributesAtIndex(0).paragraphStyle) {
            style.lineSpacing = paragraph->lineSpacing;
            style.alignment = paragraph->alignment;
            style.lineBreakMode = paragraph->lineBreakMode;
        }
    }
    return style;
}

/// `maxWidth` ≤ 0 or infinite: no wrapping. `maxHeight` > 0 limits the lines kept when ellipsizing.
void configure(PangoLayout* layout, const std::string& text, const ui::AttributedString* attributed,
               const TextStyle& style, float maxWidth, float maxHeight) {
    const bool valid = g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
    if (valid) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    } else {
        // The repaired copy is a new NUL-terminated string, hence the length of -1 and the
        // g_free() once the layout has copied it.
        gchar* repaired = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout, repaired, -1);
        g_free(repaired);
    }
    pango_layout_set_font_description(layout, fontDescription(style.font).get());
    AttrListPtr attributes(pango_attr_list_new());
    const graphics::Color& color = style.color;
    // New attributes span the whole text by default. The base colour has to be in the list before
    // the runs are added, so that their change() calls can replace parts of it.
    pango_attr_list_insert(
        attributes.get(),
        pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue)));
    pango_attr_list_insert(attributes.get(),
                           pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(color.alpha))));
    // Invalid bytes were replaced, so the runs' positions no longer line up with the text: drop them.
    if (attributed && valid && attributed->string() == text) {
        addRunAttributes(attributes.get(), *attributed);
    }
    // The layout takes its own reference to the list; the one held here is dropped on return.
    pango_layout_set_attributes(layout, attributes.get());
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
    pango_layout_set_justify(layout, style.alignment == ui::TextAlignment::Justified);
    // Negative line spacing counts as none.
    pango_layout_set_spacing(layout, static_cast<int>(std::max(0.0f, style.lineSpacing) * PANGO_SCALE));
    const bool wraps = maxWidth > 0 && std::isfinite(maxWidth);
    // A width of -1 turns wrapping off; 120 points are passed as 122880 units.
    pango_layout_set_width(layout, wraps ? static_cast<int>(maxWidth * PANGO_SCALE) : -1);
    // Wrapping at words still breaks inside a word that is wider than a whole line.
    pango_layout_set_wrap(layout, style.lineBreakMode == ui::LineBreakMode::ByCharWrapping
                                      ? PANGO_WRAP_CHAR
                                      : PANGO_WRAP_WORD_CHAR);
    const PangoEllipsizeMode ellipsize = ellipsizeMode(style.lineBreakMode);
    pango_layout_set_ellipsize(layout, ellipsize);
    // Pango leaves a height without an ellipsis undefined, so it is set only together with one. A
    // negative height is a number of lines per paragraph and a positive one a distance: a limit of
    // 3 is passed as -3. The cap of 100000 keeps the cast to int in range. With no line limit, the
    // rectangle's height decides where the text is cut short.
    if (ellipsize != PANGO_ELLIPSIZE_NONE) {
        if (style.numberOfLines > 0) {
            pango_layout_set_height(layout,
                                    -static_cast<int>(std::min<std::int64_t>(style.numberOfLines, 100000)));
        } else if (maxHeight > 0 && std::isfinite(maxHeight)) {
            pango_layout_set_height(layout, static_cast<int>(maxHeight * PANGO_SCALE));
        }
    }
}

/// The logical box of the lines kept (at most numberOfLines when that is set), in points.
graphics::Rect keptLinesExtent(PangoLayout* layout, std::int64_t numberOfLines) {
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    int lines = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;
    // Even an empty layout has one line, so the body may run before the first test.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iterator, nullptr, &logical);
        // The first line sets both edges rather than widening from 0, which would stretch the box
        // of centred text to the left margin. Lines at x 10, width 30, and x 5, width 40, give
        // left 5 and right 45.
        left = lines == 0 ? logical.x : std::min(left, logical.x);
        right = lines == 0 ? logical.x + logical.width : std::max(right, logical.x + logical.width);
        bottom = logical.y + logical.height;
        // The limit is tested before the iterator moves on, so with a limit of 2 the bottom is
        // that of the second line.
        ++lines;
    } while ((numberOfLines <= 0 || lines < numberOfLines) && pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
    const auto points = [](int units) { return static_cast<float>(units) / PANGO_SCALE; };
    return {points(left), 0, points(right - left), points(bottom)};
}

float verticalOffset(VerticalPlacement placement, float available, float used) {
    // Goes negative when the text is taller than its space: 32 points in 20 give -6, so it spills
    // over equally above and below.
    return placement == VerticalPlacement::Center ? (available - used) / 2 : 0;
}

/// A text block laid out for `rect`, with the top of its first line.
struct PlacedText {
    LayoutPtr layout;
    graphics::Rect kept;
    float top = 0;
};

/// Sets `layout` up for `text` in `rect`; the box of the lines it keeps.
graphics::Rect layOut(PangoLayout* layout, const std::string& text, const ui::AttributedString* attributed,
                      const TextStyle& style, const graphics::Rect& rect) {
    configure(layout, text, attributed, style, rect.width(), rect.height());
    // The box is relative to the layout's own corner, not to `rect`; callers add the position.
    return keptLinesExtent(layout, style.numberOfLines);
}

// The uncached counterpart of the placement in paintText(). Both have to work out the top in the
// same way, or textExtent() would report a box away from the painted text.
PlacedText placeText(cairo_t* cr, const std::string& text, const ui::AttributedString* attributed,
                     const TextStyle& style, const graphics::Rect& rect, VerticalPlacement placement) {
    PlacedText placed{makeLayout(cr), {}, 0};
    placed.kept = layOut(placed.layout.get(), text, attributed, style, rect);
    placed.top = rect.minY() + verticalOffset(placement, rect.height(), placed.kept.height());
    return placed;
}

// Line spacing keeps the default of TextStyle; a paragraph style in the attributed text replaces
// it later, in effectiveStyle().
TextStyle labelStyle(const ui::Label& label) {
    TextStyle style;
    style.font = label.font();
    style.color = label.isHighlighted() && label.highlightedTextColor() ? *label.highlightedTextColor()
                                                                        : label.textColor();
    style.alignment = label.textAlignment();
    style.lineBreakMode = label.lineBreakMode();
    style.numberOfLines = label.numberOfLines();
    return style;
}

// The pointer leads into the label's own text, so it must not outlive a change to the label.
const ui::AttributedString* attributedTextOf(const ui::Label& label) {
    return label.attributedText() ? &*label.attributedText() : nullptr;
}

void paintLabel(cairo_t* cr, const ui::Label& label, const graphics::Rect& bounds) {
    if (!label.text() || label.text()->empty()) {
        return;
    }
    TextPainter::paintText(cr, *label.text(), attributedTextOf(label), labelStyle(label), bounds,
                           VerticalPlacement::Center);
}

void paintTextField(cairo_t* cr, const ui::TextField& field, const graphics::Rect& bounds) {
    TextStyle style;
    style.font = field.font().value_or(ui::Font::systemFontOfSize(17));
    style.alignment = field.textAlignment();
    style.numberOfLines = 1;
    const graphics::Rect rect = field.textRectForBounds(bounds);
    // Text wider or taller than the text rectangle is cut at its edges. The save and restore keep
    // this clip from reaching what is drawn next.
    cairo_save(cr);
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr);
    if (!field.text().empty()) {
        style.color = field.textColor();
        style.lineBreakMode = ui::LineBreakMode::ByClipping;
        const ui::AttributedString* attributed = field.attributedText() ? &*field.attributedText() : nullptr;
        // The placeholder shows only while the field's text is empty, and it ends in an ellipsis
        // where typed text is clipped, unless a paragraph style says otherwise.
        TextPainter::paintText(cr, field.text(), attributed, style, rect, VerticalPlacement::Center);
    } else if (field.placeholder() && !field.placeholder()->empty()) {
        style.color = graphics::Color::withWhite(0.7f);
        style.lineBreakMode = ui::LineBreakMode::ByTruncatingTail;
        const ui::AttributedString* attributed =
            field.attributedPlaceholder() ? &*field.attributedPlaceholder() : nullptr;
        TextPainter::paintText(cr, *field.placeholder(), attributed, style, rect, VerticalPlacement::Center);
    }
    cairo_restore(cr);
}

void paintTextView(cairo_t* cr, const ui::TextView& view, const graphics::Rect& bounds) {
    if (view.text().empty()) {
        return;
    }
    TextStyle style;
    style.font = view.font().value_or(ui::Font::systemFontOfSize(12));
    style.color = view.textColor().value_or(graphics::Color::black());
    style.alignment = view.textAlignment();
    const graphics::EdgeInsets inset = view.textContainerInset();
    const float padding = view.textContainer()->lineFragmentPadding;
    // The text lies in the content, which the bounds' origin scrolls; the bounds show a part of it.
    const float contentHeight = std::max(bounds.height(), view.contentSize().height);
    // The rectangle is in content coordinates and so does not start at the bounds' origin. Padding
    // applies on both sides: bounds 200 wide with side insets of 8 and a padding of 5 put the text
    // at x 13, 174 wide.
    const graphics::Rect rect(inset.left + padding, inset.top,
                              bounds.width() - inset.left - inset.right - 2 * padding,
                              contentHeight - inset.top - inset.bottom);
    cairo_save(cr);
    // The clip follows the bounds while the text stays put in the content, so scrolling changes
    // which part shows, not the layout.
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_clip(cr);
    const ui::AttributedString* attributed = view.attributedText() ? &*view.attributedText() : nullptr;
    TextPainter::paintText(cr, view.text(), attributed, style, rect, VerticalPlacement::Top);
    cairo_restore(cr);
}

} // namespace

// Views of other kinds paint nothing here.
void TextPainter::paintTextOfView(cairo_t* cr, const ui::View& view, const graphics::Rect& bounds) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        paintLabel(cr, *label, bounds);
    } else if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        paintTextField(cr, *field, bounds);
    } else if (const auto* textView = dynamic_cast<const ui::TextView*>(&view)) {
        paintTextView(cr, *textView, bounds);
    }
}

graphics::Rect TextPainter::textExtentOfView(const ui::View& view, const graphics::Rect& bounds) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        // A label's lines are not cut to its bounds: more than fit spill over above and below.
        if (!label->text() || label->text()->empty()) {
            return graphics::Rect::null();
        }
        return textExtent(*label->text(), attributedTextOf(*label), labelStyle(*label), bounds,
                          VerticalPlacement::Center);
    }
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        // paintTextField() clips to this same rectangle, so no layout is needed to know how far
        // the text can reach.
        return field->textRectForBounds(bounds);
    }
    // A text view cuts its text to its bounds.
    return graphics::Rect::null();
}

void TextPainter::paintText(cairo_t* cr, const std::string& text, const ui::AttributedString* attributed,
                            const TextStyle& baseStyle, const graphics::Rect& rect,
                            VerticalPlacement placement) {
    // Written as a negation so that a NaN width is refused as well.
    if (text.empty() || !(rect.width() > 0)) {
        return;
    }
    // Settled before the lookup, since the style is part of the cache's key and has to include the
    // paragraph style's values.
    const TextStyle style = effectiveStyle(baseStyle, attributed);
    // The callback runs during this call, and only on a miss, so capturing by reference holds. It
    // repeats the steps of makeLayout() because the cache creates the layout itself.
    const TextLayoutCache::Laid laid = TextLayoutCache::shared().layout(
        cr, text, attributed, style, rect.width(), rect.height(), [&](PangoLayout* layout) {
            applyFontOptions(pango_layout_get_context(layout));
            pango_layout_context_changed(layout);
            return layOut(layout, text, attributed, style, rect);
        });
    // Worked out on every call: the cache knows only the rectangle's width and height, so one
    // layout can serve the same text at several positions.
    const float top = rect.minY() + verticalOffset(placement, rect.height(), laid.kept.height());
    cairo_save(cr);
    // Without ellipsis the lines beyond the limit are laid out but cut away.
    if (style.numberOfLines > 0 && ellipsizeMode(style.lineBreakMode) == PANGO_ELLIPSIZE_NONE) {
        // The clip is as wide as the rectangle and as tall as the kept lines: with a limit of 2, a
        // third line is laid out but falls below it.
        cairo_rectangle(cr, rect.minX(), top, rect.width(), laid.kept.height());
        cairo_clip(cr);
    }
    // The x is the rectangle's edge for centred and right-aligned text too, as Pango aligns lines
    // within the layout's width.
    cairo_move_to(cr, rect.minX(), top);
    pango_cairo_show_layout(cr, laid.layout);
    cairo_restore(cr);
}

graphics::Rect TextPainter::textExtent(const std::string& text, const ui::AttributedString* attributed,
                                       const TextStyle& baseStyle, const graphics::Rect& rect,
                                       VerticalPlacement placement) {
    if (text.empty() || !(rect.width() > 0)) {
        return graphics::Rect::null();
    }
    const TextStyle style = effectiveStyle(baseStyle, attributed);
    // Uses a layout of its own, so measuring does not push painted text out of the cache.
    const PlacedText placed = placeText(measuringContext(), text, attributed, style, rect, placement);
    PangoRectangle ink;
    PangoRectangle logical;
    // These extents cover all lines laid out, including those that paintText() cuts away, so the
    // box can be larger than what shows.
    pango_layout_get_pixel_extents(placed.layout.get(), &ink, &logical);
    const auto box = [&](const PangoRectangle& r) {
        return graphics::Rect(rect.minX() + static_cast<float>(r.x), placed.top + static_cast<float>(r.y),
                              static_cast<float>(r.width), static_cast<float>(r.height));
    };
    // Hinting at other scales may move glyph edges by a fraction of a point.
    constexpr float kSlack = 2;
    // Glyphs such as slanted ones may reach outside the logical box, so both boxes count. The
    // negative inset grows the result on each side: 100 × 20 becomes 104 × 24.
    return box(ink).unionWith(box(logical)).insetBy(-kSlack, -kSlack);
}

graphics::Size TextPainter::measure(const std::string& text, const TextStyle& style, float maxWidth) {
    if (text.empty()) {
        return {0, 0};
    }
    const LayoutPtr layout = makeLayout(measuringContext());
    // Plain text only, without any runs; the maxHeight of 0 means that no height limit is passed
    // on.
    configure(layout.get(), text, nullptr, style, maxWidth, 0);
    const graphics::Rect kept = keptLinesExtent(layout.get(), style.numberOfLines);
    const bool wraps = maxWidth > 0 && std::isfinite(maxWidth);
    // Rounded up so that text laid out again at the measured width does not wrap for want of a
    // fraction: 40.2 gives 41. When wrapping, the result stays within maxWidth rounded up.
    const float width = std::ceil(kept.width());
    return {wraps ? std::min(width, std::ceil(maxWidth)) : width, std::ceil(kept.height())};
}

int TextPainter::unknownGlyphCount(const std::string& text, const ui::Font& font) {
    const LayoutPtr layout = makeLayout(measuringContext());
    TextStyle style;
    style.font = font;
    // A width of 0 turns wrapping off. Characters found in the fallback family are not counted as
    // unknown, as fontDescription() adds it to the list.
    configure(layout.get(), text, nullptr, style, 0, 0);
    return pango_layout_get_unknown_glyphs_count(layout.get());
}

bool TextPainter::usePinnedFaces(std::string* error) {
    const bool pinned = FontMap::useOnlyFontFiles(FontMap::dejaVuFontFiles(), error);
    // Installed even when pinning failed; the result and `error` tell only about the faces.
    installTextMeasurer();
    return pinned;
}

void TextPainter::installTextMeasurer() {
    // Lets the views' size calculations run through the same measure() as above. Alignment, break
    // mode and colour are not passed on and keep the defaults of TextStyle.
    ui::setTextMeasurer([](const ui::TextMeasureRequest& request) {
        TextStyle style;
        style.font = request.font;
        style.numberOfLines = request.numberOfLines;
        style.lineSpacing = request.lineSpacing;
        return measure(request.text, style, request.maxWidth);
    });
}

} // namespace render
