// The least a window showing this program's first screen needs: SDL, Cairo and Pango, a window of the
// same size, one line of text painted into a canvas and presented. The start-up benchmark's yardstick.
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <string_view>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;

void paint(cairo_surface_t* canvas) {
    cairo_t* cr = cairo_create(canvas);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold 17");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "ZEMO Wave", -1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 120, 30);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(canvas);
}

} // namespace

int main() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
    // Presented as the player presents: the window's own pixels, no GPU texture.
    if (window && std::string_view(SDL_GetCurrentVideoDriver()) != "wayland")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* frame = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!frame)
        return 1;
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame->w, frame->h);
    paint(canvas);
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(canvas), frame->w, frame->h, 32,
                                           cairo_image_surface_get_stride(canvas), SDL_PIXELFORMAT_ARGB8888);
    SDL_BlitSurface(pixels, nullptr, frame, nullptr);
    SDL_UpdateWindowSurface(window);
    SDL_FreeSurface(pixels);
    cairo_surface_destroy(canvas);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
