/*
 * Builds a fontconfig configuration holding just the given files, hands it to a new Pango font map
 * and makes that map the default. The default is replaced last, once every file has loaded, so a
 * failure changes nothing outside.
 */
#include "platform/render/FontMap.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace render {

namespace {

constexpr const char* kDejaVuDirectory = "/usr/share/fonts/truetype/dejavu/";

} // namespace

std::vector<std::string> FontMap::dejaVuFontFiles() {
    return {std::string(kDejaVuDirectory) + "DejaVuSans.ttf",
            std::string(kDejaVuDirectory) + "DejaVuSans-Bold.ttf",
            std::string(kDejaVuDirectory) + "DejaVuSans-Oblique.ttf",
            std::string(kDejaVuDirectory) + "DejaVuSans-BoldOblique.ttf"};
}

bool FontMap::useOnlyFontFiles(const std::vector<std::string>& files, std::string* error) {
    // Starts without any fonts, so the machine's own never become candidates.
    FcConfig* config = FcConfigCreate();
    for (const std::string& file : files) {
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
            FcConfigDestroy(config);
            if (error)
                *error = "cannot read the font file " + file;
            return false;
        }
    }
    // The FreeType kind is asked for because the cast to a fontconfig-based map below needs it.
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // The font map takes its own reference to the configuration.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config);
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    // The default setting holds its own reference, so ours is given up.
    g_object_unref(map);
    return true;
}

} // namespace render
