/*
 * Builds font descriptions and converts them to and from full names. fontWithName splits a name
 * into family, weight and slant, and fontName joins them again; both use the same weight table, so
 * a weight absent from it could be neither parsed nor written. Nothing here checks that a family
 * exists.
 */
#include "platform/ui/views/Font.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace ui {

namespace {

constexpr std::array<std::pair<FontWeight, std::string_view>, 5> kWeightNames{{
    {FontWeight::Light, "Light"},
    {FontWeight::Regular, "Regular"},
    {FontWeight::Medium, "Medium"},
    {FontWeight::Semibold, "Semibold"},
    {FontWeight::Bold, "Bold"},
}};

constexpr std::string_view kItalicName = "Italic";

} // namespace

Font Font::systemFontOfSize(float size, FontWeight weight) {
    return {kSystemFamilyName, size, weight};
}

Font Font::boldSystemFontOfSize(float size) {
    return systemFontOfSize(size, FontWeight::Bold);
}

std::optional<Font> Font::fontWithName(const std::string& name, float size) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (name.empty() || !(size > 0) || !std::isfinite(size)) {
        return std::nullopt;
    }
    // The last dash splits, so a family may contain dashes. "Avenir-BoldItalic" first loses
    // "Italic", then "Bold" matches: family "Avenir", bold, slanted.
    const std::size_t dash = name.rfind('-');
    if (dash != std::string::npos && dash > 0) {
        std::string_view suffix = std::string_view(name).substr(dash + 1);
        const bool italic = suffix.ends_with(kItalicName);
        if (italic) {
            suffix.remove_suffix(kItalicName.size());
            if (suffix.empty()) {
                return Font{name.substr(0, dash), size, FontWeight::Regular, true};
            }
        }
        for (const auto& [weight, weightName] : kWeightNames) {
            if (suffix == weightName) {
                return Font{name.substr(0, dash), size, weight, italic};
            }
        }
    }
    // An unmatched suffix ends here too: "Avenir-HeavyItalic" stays whole as the family, regular
    // and upright.
    return Font{name, size, FontWeight::Regular};
}

std::string Font::fontName() const {
    std::string face;
    if (weight != FontWeight::Regular) {
        for (const auto& [candidate, weightName] : kWeightNames) {
            if (candidate == weight) {
                face = weightName;
            }
        }
    }
    if (italic) {
        face += kItalicName;
    }
    return face.empty() ? familyName : familyName + "-" + face;
}

Font Font::fontWithSize(float size) const {
    return {familyName, size, weight, italic};
}

float Font::lineHeight() const {
    // Rounded up to whole points: size 17 gives 20.4, so 21.
    return std::ceil(pointSize * 1.2f);
}

} // namespace ui
