/*
 * Shows a view tree in a fixed-size SDL window by letting cairo draw straight into the pixels of a
 * streaming texture. Opening creates the window, a renderer and a first texture, and undoes the
 * earlier steps when a later one fails. Each paint refreshes the pixel size and scale, draws the
 * tree, then presents the texture. Handling events does not repaint, so the caller has to ask for
 * both.
 */
#include "platform/render/Window.h"

#include "platform/render/ImageSurface.h"
#include "platform/render/Painter.h"

#include <SDL.h>

namespace render {

namespace {

void setError(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    }
}

} // namespace

std::unique_ptr<Window> Window::open(const std::string& title, ui::ViewPtr root, std::string* error) {
    if (!root) {
        setError(error, "no view to show");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setError(error, kNoDisplayMessage);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidthPoints, kHeightPoints, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        setError(error, kNoDisplayMessage);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL's own choice of driver comes first; the software renderer is the fallback.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        setError(error, std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the object owns the window, the renderer and the video subsystem reference, so the
    // failure below needs no cleanup of its own.
    std::unique_ptr<Window> result(new Window(window, renderer, std::move(root)));
    if (!result->updatePixelSize()) {
        setError(error, std::string("cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    return result;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, ui::ViewPtr root)
    : window_(window), renderer_(renderer), root_(std::move(root)) {}

// The texture goes before its renderer and the renderer before its window; the last call balances
// SDL_InitSubSystem in open().
Window::~Window() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Matches the texture to the renderer's output, which is in pixels, not points. An unchanged size
// keeps the current texture.
bool Window::updatePixelSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        return false;
    }
    if (texture_ && width == pixelWidth_ && height == pixelHeight_) {
        return true;
    }
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    pixelWidth_ = width;
    pixelHeight_ = height;
    // An output 750 pixels wide gives 750 / 375 = 2 pixels per point.
    scale_ = static_cast<float>(width) / kWidthPoints;
    return texture_ != nullptr;
}

void Window::paint() {
    if (!updatePixelSize()) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // Locked pixels need not hold the previous frame, so the whole surface is filled again below.
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    {
        // Both formats lay out a pixel alike, so cairo can use the texture memory directly, with
        // the pitch as its stride. The scope ends cairo's use of that memory before the unlock.
        const SurfacePtr surface(cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_, pitch));
        const ContextPtr cr(cairo_create(surface.get()));
        // Where the views leave the window uncovered it shows black, as a screen does.
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), scale_, scale_);
        Painter(scale_).paintLayerInOwnBounds(cr.get(), *root_->layer());
        cairo_surface_flush(surface.get());
    }
    SDL_UnlockTexture(texture_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// Drains the queue even after a close request.
bool Window::processEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
        }
    }
    return open;
}

} // namespace render
