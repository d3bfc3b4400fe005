#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/views/AttributedString.h"

#include <cairo.h>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <pango/pango-layout.h>
#include <string>
#include <unordered_map>

namespace render {

/// Text laid out for earlier frames, kept by everything its layout depends on, so that text which did not
/// change is not shaped and broken into lines again every frame. Main thread only.
class TextLayoutCache {
public:
    static constexpr std::size_t kCapacity = 256;

    /// A layout with the logical box of the lines it keeps, in points.
    struct Laid {
        PangoLayout* layout;
        graphics::Rect kept;
    };
    /// Sets a fresh layout up for the text and returns the box of the lines it keeps.
    using Configure = std::function<graphics::Rect(PangoLayout* layout)>;

    static TextLayoutCache& shared();

    /// The layout of `text` (styled by `attributed` when given) in `style` for a `width` × `height`
    /// rectangle, ready to be shown on `cr`: the one kept from an earlier call with the same text, style
    /// and size, else a new one made on `cr` and set up by `configure`. Valid until the next call.
    Laid layout(cairo_t* cr, const std::string& text, const ui::AttributedString* attributed,
                const TextStyle& style, float width, float height, const Configure& configure);

private:
    struct LayoutFree {
        void operator()(PangoLayout* layout) const;
    };
    struct Entry {
        std::string text;
        std::optional<ui::AttributedString> attributed;
        TextStyle style;
        float width;
        float height;
        std::unique_ptr<PangoLayout, LayoutFree> layout;
        graphics::Rect kept;
    };
    using Uses = std::list<Entry>;

    static std::size_t hashOf(const std::string& text, const TextStyle& style, float width, float height);
    void forget(Uses::iterator entry, std::size_t hash);

    // Most recently used first.
    Uses uses_;
    std::unordered_multimap<std::size_t, Uses::iterator> byHash_;
};

} // namespace render
