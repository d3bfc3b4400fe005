#pragma once

#include "platform/dispatch/RunLoop.h"
#include "platform/render/WindowCanvas.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace ui {
class InputRouter;
}

namespace render {

/// A desktop window that shows a view tree, painted at the desktop's scale, and hands its mouse, finger,
/// wheel, keyboard and window events to an input router. It opens at 375 × 667 points and may be resized
/// (down to kMinimumWidthPoints × kMinimumHeightPoints) or maximised: the root view takes the window's size
/// in points and lays its subviews out for it. The scale is the compositor's on Wayland; elsewhere GDK_SCALE,
/// else the X resources' Xft.dpi over 96. Main thread only.
class Window {
public:
    static constexpr int kWidthPoints = 375;
    static constexpr int kHeightPoints = 667;
    static constexpr int kMinimumWidthPoints = 320;
    static constexpr int kMinimumHeightPoints = 480;
    /// Points one wheel step scrolls.
    static constexpr float kWheelStepPoints = 40;
    /// The one line said when no window can be opened.
    static constexpr const char* kNoDisplayMessage =
        "No display to open the window on; run it under xvfb-run (xvfb-run ./zemo run).";

    /// Reaches the display without opening a window; kNoDisplayMessage when there is none. Each connect
    /// that succeeded is matched by one disconnect.
    static std::optional<std::string> connect();
    static void disconnect();
    /// SDL's video drivers to try, in SDL's list form, for the display servers the environment names
    /// (`x11Display` DISPLAY, `waylandDisplay` WAYLAND_DISPLAY; null or empty when unset): Wayland first.
    static std::string videoDriversFor(const char* x11Display, const char* waylandDisplay);
    /// The desktop's scale where the display server leaves scaling to the program: GDK_SCALE (a whole
    /// number) when set, else `xResources`' Xft.dpi over 96; never below 1.
    static float desktopScaleFor(const char* gdkScale, const std::string& xResources);
    /// Opens a window titled `title` showing `root`; nullptr and `error` set when there is no display.
    static std::unique_ptr<Window> open(const std::string& title, ui::ViewPtr root,
                                        std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Paints what changed of the root view's tree into the window now.
    void paint();
    /// How many frames the window presented: none while nothing visible changes.
    std::uint64_t paintCount() const { return paintCount_; }
    /// Device pixels painted at the current size: a paint covers only what changed.
    std::uint64_t pixelsPainted() const { return canvas_ ? canvas_->pixelsPainted() : 0; }

    /// Hands the pending window events to `router` (exposure repaints at once); true when any reached it,
    /// so the view tree may have changed.
    bool processEvents(ui::InputRouter& router);
    /// A run-loop waiter that sleeps in the window's event queue: window events and wake() end the sleep.
    std::shared_ptr<dispatch::RunLoop::Waiter> runLoopWaiter() const;
    /// Switches the desktop's text input (typed text events) on or off; off when the window opens.
    void setTextInput(bool on);
    /// To the front of the desktop, restored when minimised.
    void raise();
    /// The window's title as the desktop shows it.
    std::string title() const;

    /// Device pixels per point.
    float scale() const { return scale_; }
    /// The window's size in points, which the root view has.
    graphics::Size pointSize() const { return pointSize_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    /// SDL's identifier of the window, as its events carry it.
    std::uint32_t windowID() const;

private:
    class EventWaiter;

    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const;
    };

    Window(SDL_Window* window, SDL_Renderer* renderer, ui::ViewPtr root, float unitsPerPoint);
    bool devicePixelSize(int& width, int& height);
    bool updatePixelSize();
    /// Shows the canvas's `damage` in the window.
    void present(const DamageRegion& damage);
    graphics::Point pointAt(int x, int y) const;
    /// False for events that are not the router's business.
    bool dispatch(const SDL_Event& event, ui::InputRouter& router);
    bool dispatchWindowEvent(const SDL_Event& event, ui::InputRouter& router);

    SDL_Window* window_;
    /// On Wayland only, with the texture it presents.
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<WindowCanvas> canvas_;
    /// Elsewhere: the canvas's pixels as SDL sees them, copied into the window's where they changed.
    std::unique_ptr<SDL_Surface, SurfaceFree> canvasPixels_;
    std::vector<SDL_Rect> presented_;
    ui::ViewPtr root_;
    std::shared_ptr<EventWaiter> waiter_;
    std::uint64_t paintCount_ = 0;
    std::int64_t fingerId_ = -1;
    bool fingerDown_ = false;
    float scale_ = 1;
    /// SDL's window coordinates per point: the desktop scale where SDL's coordinates are pixels, else 1.
    float unitsPerPoint_ = 1;
    graphics::Size pointSize_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
};

} // namespace render
