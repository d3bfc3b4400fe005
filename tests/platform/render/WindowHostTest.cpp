/*
 * Runs the window host on SDL's dummy video driver and checks how it ties SDL, the main run loop
 * and the views together. Tests push SDL events or change views, pump the loop until the effect
 * shows, and read paint and pixel counts to see how much work that took. The last tests go through
 * ApplicationMain from launch to exit status. The environment must be set before a host connects,
 * and connecting comes before showing. The text measurer, launch hook and installed host are
 * shared by the whole process, so tests that set them leave them replaced or cleared.
 */
#include "platform/render/WindowHost.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/launch/ApplicationMain.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TextMeasurement.h"
#include "tests/support/ScopedEnvironment.h"

#include <SDL.h>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using test_support::ScopedEnvironment;

constexpr double kWatchdogSeconds = 5;

// Turns the main loop until the predicate holds, for 5 seconds at most, so an effect that never
// comes fails the test instead of hanging it.
bool pumpUntil(const std::function<bool()>& predicate) {
    return dispatch::RunLoop::main().runUntil(predicate, kWatchdogSeconds);
}

// SDL copies the event into its queue, so passing a local is fine. A failed assertion leaves only
// this function; the calling test goes on and then fails in its own wait.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event windowEvent(std::uint32_t windowID, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowID;
    event.window.event = what;
    return event;
}

SDL_Event mouseButton(std::uint32_t windowID, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    event.button.timestamp = SDL_GetTicks();
    return event;
}

/// The host on SDL's headless video driver.
class WindowHostTest : public ::testing::Test {
protected:
    // Declared first, so the driver is chosen before the application, window and host are made,
    // and the old environment comes back only after they are destroyed.
    const ScopedEnvironment driver{"SDL_VIDEODRIVER", "dummy"};
    std::shared_ptr<ui::Application> application = std::make_shared<ui::Application>();
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<render::WindowHost> host = std::make_shared<render::WindowHost>();

    void SetUp() override {
        // An empty optional means no error. If either step fails, the test body is skipped but
        // TearDown still runs and closes the host.
        ASSERT_EQ(host->connect(), std::nullopt);
        ASSERT_EQ(host->show(window, *application), std::nullopt);
        application->setApplicationState(ui::ApplicationState::Active);
    }
    void TearDown() override { host->close(); }

    std::uint64_t paints() const { return host->window()->paintCount(); }
    std::uint32_t windowID() const { return host->window()->windowID(); }
    /// Until the loop has nothing left to do: no paint pending, no frame scheduled.
    void settle() { dispatch::RunLoop::main().runFor(0.2); }
};

TEST_F(WindowHostTest, PaintsOnceAfterAChangeAndNeverWhileIdle) {
    EXPECT_EQ(host->window()->title(), "ZEMO Wave");
    settle();
    const std::uint64_t shown = paints();
    EXPECT_GE(shown, 1u) << "the first turn paints the window";
    settle();
    EXPECT_EQ(paints(), shown) << "idle";

    window->setBackgroundColor(graphics::Color::white());
    EXPECT_TRUE(pumpUntil([&] { return paints() == shown + 1; }));
    // The wait above ends at the first new paint; this further run gives a surplus second one time
    // to appear before the count is checked again.
    settle();
    EXPECT_EQ(paints(), shown + 1);
}

TEST_F(WindowHostTest, ConnectingMakesLayoutMeasureTextAsItIsPainted) {
    // Laid out with another measure, a bar button's title would be cut short on screen ("M...").
    ui::setTextMeasurer([](const ui::TextMeasureRequest&) { return graphics::Size{1, 1}; });
    // SetUp has already connected one host, so the 1 by 1 measurer is put in first: the equality
    // below can only hold if this second connect replaces it.
    render::WindowHost another;
    ASSERT_EQ(another.connect(), std::nullopt);
    const ui::Font font = ui::Font::systemFontOfSize(17);
    render::TextStyle style;
    style.font = font;
    style.numberOfLines = 1;
    const std::string text = "Menü";
    EXPECT_EQ(ui::measureText({text, font, 1000, 1, 0}), render::TextPainter::measure(text, style, 1000));
    another.close();
}

TEST_F(WindowHostTest, AChangeRepaintsOnlyItsPartOfTheWindow) {
    auto dot = ui::View::create({20, 20, 10, 10});
    window->addSubview(dot);
    settle();
    const std::uint64_t shown = paints();
    const std::uint64_t painted = host->window()->pixelsPainted();
    dot->setBackgroundColor(graphics::Color::white());
    EXPECT_TRUE(pumpUntil([&] { return paints() == shown + 1; }));
    const render::Window& shownWindow = *host->window();
    const std::uint64_t windowPixels = static_cast<std::uint64_t>(shownWindow.pixelWidth()) *
                                       static_cast<std::uint64_t>(shownWindow.pixelHeight());
    EXPECT_GT(shownWindow.pixelsPainted(), painted);
    // The dot is 10 by 10 points, 100 pixels at scale 1. A 375 by 667 window has 250125 pixels, so
    // the limit is 2501.
    EXPECT_LT(shownWindow.pixelsPainted() - painted, windowPixels / 100);
}

TEST_F(WindowHostTest, FocusFollowsTheWindow) {
    push(windowEvent(windowID(), SDL_WINDOWEVENT_FOCUS_LOST));
    // Waiting for Inactive before pushing the next event matters: the application starts Active,
    // so the second wait would otherwise succeed at once.
    EXPECT_TRUE(pumpUntil([&] { return application->applicationState() == ui::ApplicationState::Inactive; }));
    push(windowEvent(windowID(), SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(pumpUntil([&] { return application->applicationState() == ui::ApplicationState::Active; }));
}

TEST_F(WindowHostTest, MouseAndWheelReachTheViews) {
    auto scroll = ui::ScrollView::create({0, 300, 375, 300});
    scroll->setContentSize({375, 3000});
    auto button = ui::Button::create({100, 100, 100, 44});
    window->addSubview(scroll);
    window->addSubview(button);
    int taps = 0;
    button->addAction([&taps](const ui::ControlPtr&) { ++taps; }, ui::ControlEvents::TouchUpInside);

    push(mouseButton(windowID(), true, 120, 120));
    push(mouseButton(windowID(), false, 120, 120));
    EXPECT_TRUE(pumpUntil([&] { return taps == 1; }));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = windowID();
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 400;
    push(wheel);
    // The wheel turned by -2 scrolls the content down by two steps. The pointer at (100, 400) is
    // inside the scroll view, which spans y 300 to 600, and the 3000-point content leaves room to
    // move.
    EXPECT_TRUE(pumpUntil([&] { return scroll->contentOffset().y == 2 * render::Window::kWheelStepPoints; }));
}

TEST_F(WindowHostTest, AResizedWindowLaysItsScreensOutForItsSizeDownToAMinimum) {
    auto bar = ui::View::create({0, 0, 375, 44});
    bar->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    window->addSubview(bar);
    settle();
    SDL_Window* shown = SDL_GetWindowFromID(windowID());
    ASSERT_NE(shown, nullptr);
    const struct {
        int width, height;
        graphics::Size points;
    } sizes[] = {
        {600, 800, {600, 800}},
        {1200, 900, {1200, 900}},
        {100, 100, {render::Window::kMinimumWidthPoints, render::Window::kMinimumHeightPoints}},
        {375, 667, {375, 667}},
    };
    for (const auto& size : sizes) {
        const std::uint64_t before = paints();
        SDL_SetWindowSize(shown, size.width, size.height);
        // Both conditions are needed: the new bounds show that the size arrived, the higher count
        // that it was painted. For the 100 by 100 request the window must settle at the minimum
        // size instead.
        EXPECT_TRUE(pumpUntil([&] { return paints() > before && window->bounds().size == size.points; }))
            << size.width << "x" << size.height;
        EXPECT_EQ(host->window()->pointSize(), size.points);
        EXPECT_FLOAT_EQ(bar->frame().width(), size.points.width) << "the bar follows the window's width";
        EXPECT_EQ(host->window()->pixelWidth(), static_cast<int>(size.points.width));
    }
}

TEST(WindowHostScaleTest, AtTheDesktopsScaleTheWindowHasMorePixelsAndClicksLandInPoints) {
    const ScopedEnvironment driver{"SDL_VIDEODRIVER", "dummy"};
    const ScopedEnvironment scale{"GDK_SCALE", "2"};
    auto application = std::make_shared<ui::Application>();
    auto window = ui::Window::create();
    auto host = std::make_shared<render::WindowHost>();
    ASSERT_EQ(host->connect(), std::nullopt);
    ASSERT_EQ(host->show(window, *application), std::nullopt);
    const render::Window& shown = *host->window();
    EXPECT_FLOAT_EQ(shown.scale(), 2);
    // Twice 375 by 667 points is 750 by 1334 pixels, while the views go on being laid out in
    // points.
    EXPECT_EQ(shown.pixelWidth(), 750);
    EXPECT_EQ(shown.pixelHeight(), 1334);
    EXPECT_EQ(shown.pointSize(), (graphics::Size{375, 667}));
    EXPECT_EQ(window->bounds().size, (graphics::Size{375, 667}));

    auto button = ui::Button::create({100, 100, 100, 44});
    window->addSubview(button);
    int taps = 0;
    button->addAction([&taps](const ui::ControlPtr&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    // Window coordinates are pixels here: (240, 240) is the point (120, 120), inside the button.
    push(mouseButton(shown.windowID(), true, 240, 240));
    push(mouseButton(shown.windowID(), false, 240, 240));
    EXPECT_TRUE(pumpUntil([&] { return taps == 1; }));
    host->close();
}

TEST_F(WindowHostTest, AWakeFromAnotherThreadEndsTheSleep) {
    settle();
    std::atomic<bool> ran{false};
    std::thread poster([&ran] { dispatch::mainQueue()->async([&ran] { ran = true; }); });
    // With a lost wake-up the loop would sleep past the watchdog and the block would not have run.
    EXPECT_TRUE(pumpUntil([&] { return ran.load(); }));
    // The expectation above does not end the test when it fails, so the thread is joined either
    // way; destroying a joinable thread would terminate the program.
    poster.join();
}

// ApplicationMain is given only the delegate's class name, so the test has no instance to ask. The
// delegate writes its calls to this shared list, which is cleared before each run.
std::vector<std::string>& delegateCalls() {
    static std::vector<std::string> calls;
    return calls;
}

/// How the user closes the window in the next run.
SDL_Event& closingEvent() {
    static SDL_Event event{};
    return event;
}

// The window ID stays zero because the event is built before any window is open; the host has to
// accept it all the same.
SDL_Event windowManagerClose() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    return close;
}

SDL_Event controlKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = KMOD_LCTRL;
    return event;
}

/// Closes the window once the application runs, as the user would.
class ClosingDelegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&,
                                                  const std::optional<foundation::Dictionary>&) override {
        delegateCalls().push_back("launch");
        // Queued rather than pushed at once, so the close comes on a later turn of the loop, after
        // launching has returned. The event is read when the block runs.
        dispatch::mainQueue()->async([] { SDL_PushEvent(&closingEvent()); });
        return true;
    }
    void applicationWillTerminate(ui::Application&) override { delegateCalls().push_back("willTerminate"); }
};

TEST(WindowHostMainTest, ClosingTheWindowEndsTheApplicationThroughWillTerminate) {
    const ScopedEnvironment driver{"SDL_VIDEODRIVER", "dummy"};
    // Registers the class under the name that ApplicationMain is given below.
    foundation::ClassBuilder<ClosingDelegate>("ClosingDelegate", "UIResponder");
    const struct {
        const char* name;
        SDL_Event event;
    } roads[] = {
        {"the window manager's close", windowManagerClose()},
        {"Ctrl+Q", controlKey(SDLK_q)},
        {"Ctrl+W", controlKey(SDLK_w)},
    };
    for (const auto& road : roads) {
        delegateCalls().clear();
        closingEvent() = road.event;
        std::shared_ptr<render::WindowHost> host = render::WindowHost::install();
        ui::setApplicationLaunchHook([](ui::Application&) {
            // Static, so the window outlives the hook and the same one is shown again in the
            // second and third runs.
            static std::shared_ptr<ui::Window> window = ui::Window::create();
            window->makeKeyAndVisible();
        });

        EXPECT_EQ(ui::ApplicationMain(0, nullptr, "", "ClosingDelegate"), 0) << road.name;
        EXPECT_EQ(delegateCalls(), (std::vector<std::string>{"launch", "willTerminate"})) << road.name;
        EXPECT_EQ(host->window(), nullptr) << road.name << ": closed before the delegate heard of it";
    }

    // These settings outlast the test, so they are cleared for whatever runs next in the same
    // process.
    ui::setApplicationLaunchHook({});
    ui::setApplicationWindowHost(nullptr);
    ui::Application::sharedApplication()->setDelegate(nullptr);
}

TEST(WindowHostMainTest, WithoutADisplayTheMainSaysSoAndReturnsTwo) {
    const ScopedEnvironment driver{"SDL_VIDEODRIVER", "no-such-display"};
    render::WindowHost::install();
    ::testing::internal::CaptureStderr();
    // Connecting fails, so the run ends with status 2. Standard error must hold the message and
    // one newline, nothing more.
    EXPECT_EQ(ui::ApplicationMain(0, nullptr, "", "ClosingDelegate"), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string(render::Window::kNoDisplayMessage) + "\n");
    ui::setApplicationWindowHost(nullptr);
}

} // namespace
