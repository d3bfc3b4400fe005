#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace render {

/// A desktop window that shows a view tree, painted at the display's pixel density (HiDPI-aware).
/// Main thread only.
class Window {
public:
    static constexpr int kWidthPoints = 375;
    static constexpr int kHeightPoints = 667;
    /// The one line said when no window can be opened.
    static constexpr const char* kNoDisplayMessage =
        "No display to open the window on; run it under xvfb-run (xvfb-run ./zemo run).";

    /// Opens a window titled `title` showing `root`; nullptr and `error` set when there is no display.
    static std::unique_ptr<Window> open(const std::string& title, ui::ViewPtr root,
                                        std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Paints the root view's tree into the window now.
    void paint();
    /// Handles the pending window events; false once the window has been asked to close.
    bool processEvents();

    /// Device pixels per point.
    float scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

private:
    Window(SDL_Window* window, SDL_Renderer* renderer, ui::ViewPtr root);
    bool updatePixelSize();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    ui::ViewPtr root_;
    float scale_ = 1;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
};

} // namespace render
