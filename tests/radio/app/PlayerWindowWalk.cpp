// The player as its main starts it, with the bundled catalogue, in a real window: clicks the first station
// the way a mouse does and reports what the window shows on stdout, one "walk:" line per step. Ends by
// closing the window; exit code 0 once the now-playing screen showed, 1 when a step timed out.
//
// With --unfocused it runs under a window manager (openbox, which it starts) and clicks as the user does,
// through the X server (xdotool), after another client (xmessage) took the focus: the click that gives the
// player the focus must open the station too.
//
// With --keys it goes by keyboard instead: Down and Return open the first station, Escape goes back to the
// list, Ctrl+Q closes the window. With --wayland it walks the same keys on the Wayland compositor that
// WAYLAND_DISPLAY names, typed through the compositor (wtype) once it gave the window the keyboard, and
// first says the video driver, scale and pixel size of the window.

#include "platform/dispatch/Queue.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/launch/ApplicationMain.h"
#include "platform/ui/launch/StoryboardLaunch.h"
#include "platform/ui/views/TableView.h"
#include "radio/app/RadioAppClasses.h"
#include "radio/model/DataManager.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/RadioScreensClasses.h"
#include "radio/screens/StationsViewController.h"
#include "tests/support/SpawnedProcess.h"

#include <SDL.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kPollSeconds = 0.05;
constexpr double kStepTimeoutSeconds = 20;
constexpr int kKeyboardArrivalMilliseconds = 500;

/// The helper programs of the unfocused walk, running until the walk ends.
std::vector<media_test::SpawnedProcess>& helpers() {
    static std::vector<media_test::SpawnedProcess> running;
    return running;
}

bool startHelper(const std::vector<std::string>& arguments) {
    const std::optional<std::string> program = media_test::findExecutable(arguments.front());
    std::string error;
    std::vector<std::string> withPath = arguments;
    if (program)
        withPath.front() = *program;
    std::optional<media_test::SpawnedProcess> started =
        program ? media_test::SpawnedProcess::start(withPath, "", &error) : std::nullopt;
    if (!started) {
        std::printf("walk: cannot start %s %s\n", arguments.front().c_str(), error.c_str());
        return false;
    }
    helpers().push_back(std::move(*started));
    return true;
}

void say(const std::string& line) {
    std::printf("walk: %s\n", line.c_str());
    std::fflush(stdout);
}

std::shared_ptr<ui::NavigationController> navigation() {
    std::shared_ptr<ui::Window> window = ui::Window::keyWindow();
    return window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController())
                  : nullptr;
}

void pushWindowEvent(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void click(std::uint32_t windowID, graphics::Point point) {
    for (bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowID;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<int>(point.x);
        event.button.y = static_cast<int>(point.y);
        event.button.timestamp = SDL_GetTicks();
        pushWindowEvent(event);
    }
}

void pressKey(std::uint32_t windowID, SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowID;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    pushWindowEvent(event);
}

void closeWindow(std::uint32_t windowID) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowID;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    pushWindowEvent(event);
}

/// Starts openbox and waits until it manages the screen, so that it also frames the player's window.
bool startWindowManager() {
    if (!startHelper({"openbox"}))
        return false;
    const std::optional<std::string> xprop = media_test::findExecutable("xprop");
    for (int attempt = 0; xprop && attempt < 100; ++attempt) {
        const media_test::CommandResult check =
            media_test::runCommand({*xprop, "-root", "_NET_SUPPORTING_WM_CHECK"}, 5);
        if (check.output.find("window id") != std::string::npos)
            return true;
        SDL_Delay(50);
    }
    say("the window manager did not start");
    return false;
}

/// One step of the walk: polled on the main queue until it reports done, then the next one runs.
struct Walk {
    std::shared_ptr<render::WindowHost> host;
    bool unfocused = false;
    bool byKeys = false;
    bool throughCompositor = false;
    int exitCode = 1;

    /// Waits for `done`, then runs `next`; on time-out says so and closes the window.
    void await(const char* what, std::function<bool()> done, std::function<void()> next, double waited = 0) {
        if (done()) {
            next();
            return;
        }
        if (waited > kStepTimeoutSeconds) {
            say(std::string("timed out waiting for ") + what);
            closeWindow(host->window() ? host->window()->windowID() : 0);
            return;
        }
        dispatch::mainQueue()->after(kPollSeconds, [this, what, done, next, waited] {
            await(what, done, next, waited + kPollSeconds);
        });
    }

    std::shared_ptr<StationsViewController> stationList() const {
        auto stack = navigation();
        return stack ? std::dynamic_pointer_cast<StationsViewController>(stack->topViewController())
                     : nullptr;
    }

    void start() {
        await(
            "the station list",
            [this] {
                auto list = stationList();
                auto table = list ? list->tableView.lock() : nullptr;
                return table && !table->visibleCells().empty() && host->window() &&
                       host->window()->paintCount() > 0;
            },
            [this] {
                if (throughCompositor)
                    typeOnceFocused();
                else if (byKeys)
                    openFirstStationByKeys();
                else if (unfocused)
                    giveTheFocusAway();
                else
                    clickFirstStation();
            });
    }

    bool hasFocus() const {
        SDL_Window* shown = SDL_GetWindowFromID(host->window()->windowID());
        return shown && (SDL_GetWindowFlags(shown) & SDL_WINDOW_INPUT_FOCUS);
    }

    void giveTheFocusAway() {
        await(
            "the player to have the focus", [this] { return hasFocus(); },
            [this] {
                // Away from the player's window, which sits in the middle of the screen.
                if (!startHelper({"xmessage", "-geometry", "+0+0", "another window"}))
                    return closeWindow(host->window()->windowID());
                await(
                    "another window to take the focus", [this] { return !hasFocus(); },
                    [this] {
                        say("window without the focus");
                        clickFirstStation();
                    });
            });
    }

    /// A click at `point` of the window: pushed as SDL events, or through the X server when unfocused.
    void clickAt(graphics::Point point) {
        if (!unfocused)
            return click(host->window()->windowID(), point);
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(SDL_GetWindowFromID(host->window()->windowID()), &x, &y);
        startHelper({"xdotool", "mousemove", "--sync", std::to_string(x + static_cast<int>(point.x)),
                     std::to_string(y + static_cast<int>(point.y)), "click", "1"});
    }

    void clickFirstStation() {
        auto list = stationList();
        auto table = list->tableView.lock();
        say("window \"" + host->window()->title() + "\" shows " + std::to_string(list->stations.size()) +
            " stations");
        const ui::TableViewCellPtr cell = table->visibleCells().front();
        const graphics::Rect bounds = cell->bounds();
        const graphics::Point middle{bounds.origin.x + bounds.size.width / 2,
                                     bounds.origin.y + bounds.size.height / 2};
        const std::string name = list->stations.front()->stationName();
        say("clicking \"" + name + "\"");
        clickAt(cell->convertPointToView(middle, nullptr));
        await(
            "the now-playing screen",
            [] {
                auto stack = navigation();
                return stack &&
                       std::dynamic_pointer_cast<NowPlayingViewController>(stack->topViewController()) &&
                       stack->viewControllers().size() == 2;
            },
            [this] { reportNowPlaying(); });
    }

    static bool nowPlayingShows() {
        auto stack = navigation();
        return stack && std::dynamic_pointer_cast<NowPlayingViewController>(stack->topViewController()) &&
               stack->viewControllers().size() == 2;
    }

    void sayHowTheWindowShows() {
        const render::Window& shown = *host->window();
        say(std::string("window on ") + SDL_GetCurrentVideoDriver() + " at scale " +
            std::to_string(static_cast<int>(shown.scale())) + ", " +
            std::to_string(static_cast<int>(shown.pointSize().width)) + "x" +
            std::to_string(static_cast<int>(shown.pointSize().height)) + " points in " +
            std::to_string(shown.pixelWidth()) + "x" + std::to_string(shown.pixelHeight()) + " pixels");
    }

    void typeOnceFocused() {
        await(
            "the compositor to give the window the keyboard", [this] { return hasFocus(); },
            [this] { openFirstStationByKeys(); });
    }

    /// Types the keys named as the compositor's tool names them: pushed as SDL events, or through the
    /// compositor.
    void type(const std::vector<std::pair<SDL_Keycode, const char*>>& keys, bool control = false) {
        if (!throughCompositor) {
            for (const auto& [key, name] : keys)
                pressKey(host->window()->windowID(), key, control ? KMOD_LCTRL : KMOD_NONE);
            return;
        }
        // A seat without a keyboard gains one with the tool's: the pause lets the window take it up before
        // the keys come.
        std::vector<std::string> command = {"wtype", "-s", std::to_string(kKeyboardArrivalMilliseconds)};
        if (control)
            command.insert(command.end(), {"-M", "ctrl"});
        for (const auto& [key, name] : keys)
            command.insert(command.end(), {"-k", name});
        if (control)
            command.insert(command.end(), {"-m", "ctrl"});
        // Not waited for: the window takes the keyboard up on this thread meanwhile.
        startHelper(command);
    }

    void openFirstStationByKeys() {
        say("pressing Down and Return on \"" + stationList()->stations.front()->stationName() + "\"");
        type({{SDLK_DOWN, "Down"}, {SDLK_RETURN, "Return"}});
        await("the now-playing screen", nowPlayingShows, [this] {
            auto screen =
                std::dynamic_pointer_cast<NowPlayingViewController>(navigation()->topViewController());
            say("now playing screen \"" + screen->title().value_or("") + "\"");
            type({{SDLK_ESCAPE, "Escape"}});
            await(
                "the list after Escape",
                [] { return navigation() && navigation()->viewControllers().size() == 1; },
                [this] {
                    say("back on the list");
                    if (throughCompositor)
                        sayHowTheWindowShows();
                    exitCode = 0;
                    type({{SDLK_q, "q"}}, true);
                });
        });
    }

    void reportNowPlaying() {
        auto screen = std::dynamic_pointer_cast<NowPlayingViewController>(navigation()->topViewController());
        say("now playing screen \"" + screen->title().value_or("") + "\"");
        if (unfocused)
            say(hasFocus() ? "the click gave the window the focus" : "the window is still without the focus");
        exitCode = 0;
        closeWindow(host->window()->windowID());
    }
};

} // namespace

int main(int argc, char** argv) {
    registerRadioAppClasses();
    registerRadioScreensClasses();
    DataManagerSettings settings = DataManager::settings();
    settings.useBundledStationList = true;
    DataManager::setSettings(settings);
    ui::installStoryboardLaunchHook();
    auto walk = std::make_shared<Walk>();
    walk->unfocused = argc > 1 && std::string(argv[1]) == "--unfocused";
    walk->throughCompositor = argc > 1 && std::string(argv[1]) == "--wayland";
    walk->byKeys = walk->throughCompositor || (argc > 1 && std::string(argv[1]) == "--keys");
    if (walk->unfocused && !startWindowManager())
        return 1;
    walk->host = render::WindowHost::install();
    dispatch::mainQueue()->async([walk] { walk->start(); });
    const int result = ui::ApplicationMain(argc, argv, "", "AppDelegate");
    say("ended with " + std::to_string(result));
    helpers().clear();
    return result != 0 ? result : walk->exitCode;
}
