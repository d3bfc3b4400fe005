#pragma once

#include <string>
#include <vector>

namespace render {

/// Pins the fonts text is drawn with to a fixed set of files, whatever fontconfig finds on the machine,
/// so that snapshots and benchmarks see the same glyphs everywhere.
class FontMap {
public:
    /// The DejaVu Sans faces that the system font resolves to: upright from fonts-dejavu-core, slanted
    /// from fonts-dejavu-extra.
    static std::vector<std::string> dejaVuFontFiles();

    /// Makes Pango's default font map use only `files` from now on. False, with the reason in `error`,
    /// when a file cannot be read as a font; the font map is then left as it was.
    static bool useOnlyFontFiles(const std::vector<std::string>& files, std::string* error = nullptr);
};

} // namespace render
