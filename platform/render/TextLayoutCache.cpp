#include "platform/render/TextLayoutCache.h"

#include <pango/pangocairo.h>

namespace render {

namespace {

void combine(std::size_t& hash, std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
}

} // namespace

void TextLayoutCache::LayoutFree::operator()(PangoLayout* layout) const {
    g_object_unref(layout);
}

TextLayoutCache& TextLayoutCache::shared() {
    static TextLayoutCache cache;
    return cache;
}

std::size_t TextLayoutCache::hashOf(const std::string& text, const TextStyle& style, float width,
                                    float height) {
    std::size_t hash = std::hash<std::string>{}(text);
    combine(hash, std::hash<float>{}(width));
    combine(hash, std::hash<float>{}(height));
    combine(hash, std::hash<float>{}(style.font.pointSize));
    combine(hash, std::hash<std::int64_t>{}(style.numberOfLines));
    return hash;
}

void TextLayoutCache::forget(Uses::iterator entry, std::size_t hash) {
    const auto [first, last] = byHash_.equal_range(hash);
    for (auto found = first; found != last; ++found) {
        if (found->second == entry) {
            byHash_.erase(found);
            break;
        }
    }
    uses_.erase(entry);
}

TextLayoutCache::Laid TextLayoutCache::layout(cairo_t* cr, const std::string& text,
                                              const ui::AttributedString* attributed, const TextStyle& style,
                                              float width, float height, const Configure& configure) {
    const std::size_t hash = hashOf(text, style, width, height);
    const auto [first, last] = byHash_.equal_range(hash);
    for (auto found = first; found != last; ++found) {
        const Uses::iterator entry = found->second;
        const bool same = entry->text == text && entry->style == style && entry->width == width &&
                          entry->height == height &&
                          entry->attributed.has_value() == (attributed != nullptr) &&
                          (!attributed || *entry->attributed == *attributed);
        if (!same)
            continue;
        // Faces pinned since the layout was made: it would show the old ones.
        if (pango_context_get_font_map(pango_layout_get_context(entry->layout.get())) !=
            pango_cairo_font_map_get_default()) {
            forget(entry, hash);
            break;
        }
        uses_.splice(uses_.begin(), uses_, entry);
        return {entry->layout.get(), entry->kept};
    }
    std::unique_ptr<PangoLayout, LayoutFree> made(pango_cairo_create_layout(cr));
    // In user space whatever the transform, so it holds for every frame: Pango keeps fonts per transform,
    // and text that moves or scales in an animation would load its fonts anew for each frame, and keep
    // them. Cairo draws the glyphs at the device's size all the same; unhinted, their places do not move.
    pango_context_set_matrix(pango_layout_get_context(made.get()), nullptr);
    const graphics::Rect kept = configure(made.get());
    uses_.push_front(Entry{text, attributed ? std::optional(*attributed) : std::nullopt, style, width, height,
                           std::move(made), kept});
    byHash_.emplace(hash, uses_.begin());
    while (uses_.size() > kCapacity) {
        const Entry& oldest = uses_.back();
        forget(std::prev(uses_.end()), hashOf(oldest.text, oldest.style, oldest.width, oldest.height));
    }
    return {uses_.front().layout.get(), kept};
}

} // namespace render
