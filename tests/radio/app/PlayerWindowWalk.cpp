// The player as its main starts it, with the bundled catalogue, in a real window: clicks the first station
// the way a mouse does and reports what the window shows on stdout, one "walk:" line per step. Ends by
// closing the window; exit code 0 once the now-playing screen showed, 1 when a step timed out.

#include "platform/dispatch/Queue.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "radio/app/RadioAppClasses.h"
#include "radio/model/DataManager.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/RadioScreensClasses.h"
#include "radio/screens/StationsViewController.h"

#include <SDL.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr double kPollSeconds = 0.05;
constexpr double kStepTimeoutSeconds = 20;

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

void closeWindow(std::uint32_t windowID) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowID;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    pushWindowEvent(event);
}

/// One step of the walk: polled on the main queue until it reports done, then the next one runs.
struct Walk {
    std::shared_ptr<render::WindowHost> host;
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
            [this] { clickFirstStation(); });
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
        click(host->window()->windowID(), cell->convertPointToView(middle, nullptr));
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

    void reportNowPlaying() {
        auto screen = std::dynamic_pointer_cast<NowPlayingViewController>(navigation()->topViewController());
        say("now playing screen \"" + screen->title().value_or("") + "\"");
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
    walk->host = render::WindowHost::install();
    dispatch::mainQueue()->async([walk] { walk->start(); });
    const int result = ui::ApplicationMain(argc, argv, "", "AppDelegate");
    say("ended with " + std::to_string(result));
    return result != 0 ? result : walk->exitCode;
}
