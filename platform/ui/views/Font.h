#pragma once

#include <optional>
#include <string>

namespace ui {

/// Stroke weight of a font face.
enum class FontWeight { Light, Regular, Medium, Semibold, Bold };

/// A font as a value: family, size in points, weight and slant. Faces are matched by the painter; here a font
/// is only its description.
struct Font {
    std::string familyName;
    float pointSize = 17;
    FontWeight weight = FontWeight::Regular;
    bool italic = false;

    /// The family of the system's interface font.
    static constexpr const char* kSystemFamilyName = "System";

    static Font systemFontOfSize(float size, FontWeight weight = FontWeight::Regular);
    static Font boldSystemFontOfSize(float size);
    /// A face by its full name ("Family", "Family-Weight" or either with "Italic" after the dash, e.g.
    /// "Avenir-Bold", "Avenir-Italic", "Avenir-BoldItalic"); none for an empty name or a size that is not
    /// a positive number. A suffix that names no face stays part of the family.
    static std::optional<Font> fontWithName(const std::string& name, float size);

    /// The full name: the family, with "-" and the weight unless regular, then "Italic" when slanted
    /// ("System-Bold", "System-Italic", "System-BoldItalic").
    std::string fontName() const;
    Font fontWithSize(float size) const;
    /// Distance between baselines of single-spaced text.
    float lineHeight() const;

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace ui
