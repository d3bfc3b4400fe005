#include "platform/render/Window.h"

#include "platform/graphics/MediaClock.h"
#include "platform/ui/input/InputRouter.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace render {

namespace {

void setError(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    }
}

/// The event type that only wakes the loop; registered once per process.
Uint32 wakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

double seconds(Uint32 timestamp) {
    return timestamp / 1000.0;
}

std::optional<ui::InputKey> inputKeyFor(const SDL_Keysym& key) {
    const bool control = (key.mod & KMOD_CTRL) != 0;
    if (control) {
        if (key.sym == SDLK_q || key.sym == SDLK_w) {
            return ui::InputKey::Close;
        }
        return std::nullopt;
    }
    switch (key.sym) {
    case SDLK_UP:
        return ui::InputKey::Up;
    case SDLK_DOWN:
        return ui::InputKey::Down;
    case SDLK_PAGEUP:
        return ui::InputKey::PageUp;
    case SDLK_PAGEDOWN:
        return ui::InputKey::PageDown;
    case SDLK_HOME:
        return ui::InputKey::Home;
    case SDLK_END:
        return ui::InputKey::End;
    case SDLK_ESCAPE:
        return ui::InputKey::Escape;
    case SDLK_TAB:
        return (key.mod & KMOD_SHIFT) ? ui::InputKey::BackTab : ui::InputKey::Tab;
    case SDLK_BACKSPACE:
        return ui::InputKey::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return ui::InputKey::Return;
    case SDLK_SPACE:
        return ui::InputKey::Space;
    case SDLK_AUDIOPLAY:
        return ui::InputKey::MediaPlayPause;
    case SDLK_AUDIOSTOP:
        return ui::InputKey::MediaStop;
    case SDLK_AUDIONEXT:
        return ui::InputKey::MediaNext;
    case SDLK_AUDIOPREV:
        return ui::InputKey::MediaPrevious;
    default:
        return std::nullopt;
    }
}

constexpr float kReferenceDpi = 96;

/// The X server's resource string (what xrdb loaded), empty when there is none.
std::string xResources() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return {};
    }
    const char* resources = XResourceManagerString(display);
    std::string result = resources ? resources : "";
    XCloseDisplay(display);
    return result;
}

bool repeats(ui::InputKey key) {
    // Held down, only editing and moving keys repeat; a held space must not toggle playback again and again.
    switch (key) {
    case ui::InputKey::Backspace:
    case ui::InputKey::Up:
    case ui::InputKey::Down:
    case ui::InputKey::PageUp:
    case ui::InputKey::PageDown:
    case ui::InputKey::Tab:
    case ui::InputKey::BackTab:
        return true;
    default:
        return false;
    }
}

} // namespace

/// Sleeps in SDL's event queue. wake() pushes one event of its own, and no second one until the loop has
/// taken the first, so waking from busy threads cannot flood the queue.
class Window::EventWaiter final : public dispatch::RunLoop::Waiter {
public:
    void wait(std::optional<dispatch::RunLoop::TimePoint> deadline) override {
        if (!deadline) {
            SDL_WaitEvent(nullptr);
            return;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - dispatch::Clock::now());
        if (left.count() > 0) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX)));
        }
    }

    void wake() override {
        if (closed_.load() || pending_.exchange(true)) {
            return;
        }
        SDL_Event event{};
        event.type = wakeEventType();
        if (SDL_PushEvent(&event) != 1) {
            pending_ = false;
        }
    }

    /// True for the wake event, which then may be pushed again.
    bool take(const SDL_Event& event) {
        if (event.type != wakeEventType()) {
            return false;
        }
        pending_.exchange(false);
        return true;
    }

    void close() { closed_ = true; }

private:
    std::atomic<bool> pending_{false};
    std::atomic<bool> closed_{false};
};

std::optional<std::string> Window::connect() {
    // SIGINT and SIGTERM stay the application's: they already end it through applicationWillTerminate.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click that gives the window the focus is still a click (SDL drops it by default).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // On Wayland the compositor's frame around the window, drawn by libdecor where it is installed.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_PREFER_LIBDECOR, "1");
    if (!std::getenv("SDL_VIDEODRIVER")) {
        // Only the desktops the environment names: left to itself SDL would fall back to an invisible
        // offscreen window, and a display library that finds no server prints lines of its own.
        const std::string drivers = videoDriversFor(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        if (drivers.empty()) {
            return kNoDisplayMessage;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return kNoDisplayMessage;
    }
    return std::nullopt;
}

void Window::disconnect() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::videoDriversFor(const char* x11Display, const char* waylandDisplay) {
    std::string drivers;
    // Wayland first: through the X compatibility layer the window would be blurred up from 1×.
    if (waylandDisplay && *waylandDisplay) {
        drivers = "wayland";
    }
    if (x11Display && *x11Display) {
        drivers += drivers.empty() ? "x11" : ",x11";
    }
    return drivers;
}

float Window::desktopScaleFor(const char* gdkScale, const std::string& xResources) {
    if (gdkScale && *gdkScale) {
        char* end = nullptr;
        const long whole = std::strtol(gdkScale, &end, 10);
        if (*end == '\0' && whole >= 1 && whole <= 8) {
            return static_cast<float>(whole);
        }
    }
    std::istringstream lines(xResources);
    std::string line;
    const std::string key = "Xft.dpi:";
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        char* end = nullptr;
        const float dpi = std::strtof(line.c_str() + key.size(), &end);
        if (end != line.c_str() + key.size() && dpi > 0) {
            return std::clamp(dpi / kReferenceDpi, 1.0f, 8.0f);
        }
    }
    return 1;
}

std::unique_ptr<Window> Window::open(const std::string& title, ui::ViewPtr root, std::string* error) {
    if (!root) {
        setError(error, "no view to show");
        return nullptr;
    }
    if (std::optional<std::string> noDisplay = connect()) {
        setError(error, *noDisplay);
        return nullptr;
    }
    // Wayland scales by itself (the window's size stays in points); elsewhere the window is made larger.
    const std::string driver = SDL_GetCurrentVideoDriver();
    const float unitsPerPoint =
        driver == "wayland" ? 1
                            : desktopScaleFor(std::getenv("GDK_SCALE"), driver == "x11" ? xResources() : "");
    const auto units = [unitsPerPoint](int points) {
        return static_cast<int>(std::lround(points * unitsPerPoint));
    };
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, units(kWidthPoints),
                         units(kHeightPoints), SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) {
        setError(error, kNoDisplayMessage);
        disconnect();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, units(kMinimumWidthPoints), units(kMinimumHeightPoints));
    // Elsewhere frames reach the desktop through the window's own pixels, only the parts that changed
    // (shared memory on X11); SDL's texture stand-in would re-upload the whole window every frame. On
    // Wayland SDL's window pixels are points, not device pixels: there a renderer presents a texture at
    // the compositor's scale.
    SDL_Renderer* renderer = nullptr;
    if (driver == "wayland") {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) {
            setError(error, std::string("cannot draw into the window: ") + SDL_GetError());
            SDL_DestroyWindow(window);
            disconnect();
            return nullptr;
        }
    } else {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    std::unique_ptr<Window> result(new Window(window, renderer, std::move(root), unitsPerPoint));
    if (!result->updatePixelSize()) {
        setError(error, std::string("cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    return result;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, ui::ViewPtr root, float unitsPerPoint)
    : window_(window), renderer_(renderer), root_(std::move(root)), waiter_(std::make_shared<EventWaiter>()),
      unitsPerPoint_(unitsPerPoint) {
    wakeEventType();
    // SDL starts with text input on; typing reaches a text field only while one has the focus.
    SDL_StopTextInput();
}

void Window::SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

Window::~Window() {
    waiter_->close();
    canvasPixels_.reset();
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    SDL_DestroyWindow(window_);
    disconnect();
}

bool Window::devicePixelSize(int& width, int& height) {
    if (renderer_) {
        return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
    }
    // SDL makes the window's pixels again after a resize; the size-changed event repaints all of them.
    const SDL_Surface* frame = SDL_GetWindowSurface(window_);
    if (!frame) {
        return false;
    }
    width = frame->w;
    height = frame->h;
    return true;
}

bool Window::updatePixelSize() {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int width = 0;
    int height = 0;
    if (!devicePixelSize(width, height) || width <= 0 || height <= 0 || windowWidth <= 0 ||
        windowHeight <= 0) {
        return false;
    }
    const graphics::Size points{windowWidth / unitsPerPoint_, windowHeight / unitsPerPoint_};
    if (canvas_ && width == pixelWidth_ && height == pixelHeight_ && points == pointSize_) {
        return true;
    }
    pixelWidth_ = width;
    pixelHeight_ = height;
    pointSize_ = points;
    scale_ = static_cast<float>(width) / points.width;
    // The screens are laid out for the window's size.
    root_->setFrame({{0, 0}, points});
    root_->layoutIfNeeded();
    // A new size starts from nothing: the first paint at it covers the whole window.
    canvas_ = std::make_unique<WindowCanvas>(width, height, scale_);
    cairo_surface_t* surface = canvas_->surface();
    if (renderer_) {
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                     height);
        return texture_ != nullptr;
    }
    canvasPixels_.reset(SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(surface), width, height, 32, cairo_image_surface_get_stride(surface),
        SDL_PIXELFORMAT_ARGB8888));
    if (canvasPixels_) {
        SDL_SetSurfaceBlendMode(canvasPixels_.get(), SDL_BLENDMODE_NONE);
    }
    return canvasPixels_ != nullptr;
}

graphics::Point Window::pointAt(int x, int y) const {
    return {static_cast<float>(x) / unitsPerPoint_, static_cast<float>(y) / unitsPerPoint_};
}

void Window::paint() {
    if (!updatePixelSize()) {
        return;
    }
    const DamageRegion& damage = canvas_->paint(*root_->layer(), graphics::MediaClock::now());
    // Changes no one can see (under an opaque screen, outside the window) leave the shown frame as it is.
    if (damage.isEmpty()) {
        return;
    }
    present(damage);
    ++paintCount_;
}

void Window::present(const DamageRegion& damage) {
    presented_.clear();
    for (const PixelRect& rect : damage.rects()) {
        presented_.push_back({rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0});
    }
    if (renderer_) {
        cairo_surface_t* surface = canvas_->surface();
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (const SDL_Rect& area : presented_) {
            SDL_UpdateTexture(texture_, &area,
                              pixels + static_cast<std::ptrdiff_t>(area.y) * stride + area.x * 4, stride);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_Surface* frame = SDL_GetWindowSurface(window_);
    for (const SDL_Rect& area : presented_) {
        SDL_Rect target = area;
        SDL_BlitSurface(canvasPixels_.get(), &area, frame, &target);
    }
    SDL_UpdateWindowSurfaceRects(window_, presented_.data(), static_cast<int>(presented_.size()));
}

std::shared_ptr<dispatch::RunLoop::Waiter> Window::runLoopWaiter() const {
    return waiter_;
}

void Window::raise() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void Window::setTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

std::string Window::title() const {
    return SDL_GetWindowTitle(window_);
}

std::uint32_t Window::windowID() const {
    return SDL_GetWindowID(window_);
}

bool Window::processEvents(ui::InputRouter& router) {
    bool reached = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!waiter_->take(event) && dispatch(event, router)) {
            reached = true;
        }
    }
    return reached;
}

bool Window::dispatch(const SDL_Event& event, ui::InputRouter& router) {
    switch (event.type) {
    case SDL_QUIT:
        router.closeRequested();
        return true;
    case SDL_WINDOWEVENT:
        return dispatchWindowEvent(event, router);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Fingers come as finger events; SDL's mouse copies of them would make every touch twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        const graphics::Point point = pointAt(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            router.touchBegan(point, seconds(event.button.timestamp));
        } else {
            router.touchEnded(point, seconds(event.button.timestamp));
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) {
            return false;
        }
        router.touchMoved(pointAt(event.motion.x, event.motion.y), seconds(event.motion.timestamp));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // One touch at a time: the first finger down until it lifts.
        const SDL_TouchFingerEvent& finger = event.tfinger;
        if (event.type == SDL_FINGERDOWN && !fingerDown_) {
            fingerDown_ = true;
            fingerId_ = finger.fingerId;
        } else if (!fingerDown_ || finger.fingerId != fingerId_) {
            return false;
        }
        const graphics::Point point{finger.x * pointSize_.width, finger.y * pointSize_.height};
        const double time = seconds(finger.timestamp);
        if (event.type == SDL_FINGERDOWN) {
            router.touchBegan(point, time);
        } else if (event.type == SDL_FINGERMOTION) {
            router.touchMoved(point, time);
        } else {
            fingerDown_ = false;
            router.touchEnded(point, time);
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // Wheel up (positive y) moves towards the content's start.
        router.wheelScrolled(pointAt(event.wheel.mouseX, event.wheel.mouseY),
                             {direction * event.wheel.preciseX * kWheelStepPoints,
                              -direction * event.wheel.preciseY * kWheelStepPoints});
        return true;
    }
    case SDL_KEYDOWN: {
        const std::optional<ui::InputKey> key = inputKeyFor(event.key.keysym);
        if (!key || (event.key.repeat && !repeats(*key))) {
            return false;
        }
        router.keyPressed(*key);
        return true;
    }
    case SDL_TEXTINPUT:
        router.textEntered(event.text.text);
        return true;
    default:
        return false;
    }
}

bool Window::dispatchWindowEvent(const SDL_Event& event, ui::InputRouter& router) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        router.windowFocusChanged(true);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        router.windowFocusChanged(false);
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        router.closeRequested();
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The desktop lost what was shown; the tree itself did not change.
        if (canvas_) {
            canvas_->invalidate();
        }
        paint();
        return false;
    default:
        return false;
    }
}

} // namespace render
