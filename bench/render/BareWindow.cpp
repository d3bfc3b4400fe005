// The least a window showing this program's first screen needs: SDL, Cairo and Pango, a window of the
// same size, one line of text painted into a canvas and presented. The start-up benchmark's yardstick.
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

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
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        return 1;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    paint(canvas);
    SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(canvas),
                      cairo_image_surface_get_stride(canvas));
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    cairo_surface_destroy(canvas);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
