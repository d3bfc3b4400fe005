/*
 * Starts the app from its storyboard and brings it to a wanted screen through its buttons and
 * action methods, so that tests can paint it. fixTheLook() has to come before launch(), because
 * settle() advances the manual clock that it installs. The open functions build on each other:
 * details go through now-playing, settings and about go through the menu, and the mail alert goes
 * through about. A step that fails yields null, which is passed on to the caller.
 */
#include "tests/radio/screens/ScreenTour.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/MediaClock.h"
#include "platform/media/StreamPlayer.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBarAppearance.h"
#include "platform/ui/launch/StoryboardLaunch.h"
#include "platform/ui/views/DisplayLink.h"
#include "platform/ui/views/ImageNamed.h"
#include "radio/model/DataManager.h"

#include <cstdlib>
#include <filesystem>

namespace screen_tour {

namespace {

// Each test starts the manual clock at this reading, so the same steps lead to the same instant.
constexpr double kStartTime = 1000;
constexpr float kPictureVolume = 0.8f;
constexpr double kCatalogueTimeout = 10;

// Searches depth first, the root before its subviews, and returns the first button whose normal
// title matches exactly. The root must not be null.
std::shared_ptr<ui::Button> buttonTitled(const ui::ViewPtr& root, const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(root);
        button && button->titleForState(ui::ControlState::Normal) == title)
        return button;
    for (const auto& subview : root->subviews()) {
        if (auto found = buttonTitled(subview, title))
            return found;
    }
    return nullptr;
}

// Null stands for three cases: no presenter, nothing presented, or a presented screen of another
// class.
template <typename T> std::shared_ptr<T> presentedBy(const ui::ViewControllerPtr& presenter) {
    return presenter ? std::dynamic_pointer_cast<T>(presenter->presentedViewController()) : nullptr;
}

} // namespace

bool fixTheLook(std::string* error) {
    // Comes first, so a failure returns before the clock, the bar style or the volume has been
    // changed.
    if (!render::TextPainter::usePinnedFaces(error))
        return false;
    ui::NavigationBarAppearance::appearance().setBarStyle(ui::BarStyle::Black);
    graphics::MediaClock::setManual(kStartTime);
    // The now-playing screen's slider shows the player's volume.
    media::StreamPlayer::shared()->setVolume(kPictureVolume);
    return true;
}

// Puts back the clock and the bar style. The pinned faces and the player's volume are not touched
// here.
void restoreTheLook() {
    graphics::MediaClock::restoreSystem();
    ui::NavigationBarAppearance::appearance().reset();
}

void settle(double seconds) {
    // Adding 0.5 rounds to the nearest frame. With a frame of 1/60 second, 0.3 seconds is 18
    // frames, even if the division gives slightly less than 18.
    const int frames = static_cast<int>(seconds / ui::DisplayLink::kFrameInterval + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
        graphics::MediaClock::advance(ui::DisplayLink::kFrameInterval);
        // Gives queued work and timers a short turn after each step of the clock, so they see time
        // pass frame by frame instead of in one jump.
        dispatch::RunLoop::main().runFor(0.001);
    }
    // Runs even when the loop had no frames, so views driven by the display link match the final
    // clock reading.
    ui::DisplayLink::shared().step();
}

std::vector<RadioStationPtr> withBundledLogos(const std::vector<RadioStationPtr>& stations) {
    std::vector<RadioStationPtr> copies;
    copies.reserve(stations.size());
    for (const RadioStationPtr& station : stations) {
        // Works on a copy, so the stations passed in keep their own image addresses.
        auto copy = std::make_shared<RadioStation>(*station);
        // A web address is swapped for a bundled image name, so the picture does not depend on a
        // download.
        if (copy->stationImageURL().find("https") != std::string::npos)
            copy->setStationImageURL("stationImage");
        copies.push_back(copy);
    }
    return copies;
}

// Needs a non-null error, which is written on failure together with an empty App being returned.
App launch(std::string* error) {
    DataManagerSettings settings;
    settings.useBundledStationList = true;
    // Must be in place before the first scene is shown, since that scene starts loading the
    // stations.
    DataManager::setSettings(settings);
    auto application = ui::Application::sharedApplication();
    App app;
    if (foundation::ErrorPtr failure = ui::showInitialStoryboardScene(*application)) {
        *error = failure->localizedDescription();
        return {};
    }
    app.navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(ui::Window::keyWindow()->rootViewController());
    app.stations =
        app.navigation
            ? std::dynamic_pointer_cast<StationsViewController>(app.navigation->topViewController())
            : nullptr;
    // Null if an earlier cast failed too, so the single check below covers the navigation
    // controller, the list and its table.
    app.table = app.stations ? app.stations->tableView.lock() : nullptr;
    if (!app.table) {
        *error = "the first scene is not the station list in a navigation controller";
        return {};
    }
    if (!dispatch::RunLoop::main().runUntil([&] { return !application->isNetworkActivityIndicatorVisible(); },
                                            kCatalogueTimeout)) {
        *error = "the bundled catalogue never arrived";
        return {};
    }
    // Replaced before reloadData(), so the rows are rebuilt from the copies with bundled logos.
    app.stations->stations = withBundledLogos(app.stations->stations);
    app.table->reloadData();
    settle();
    return app;
}

// False means there was no root or no button with that title. True means the button was found and
// sent its action, not that a screen opened.
bool tap(const ui::ViewPtr& root, const std::string& title) {
    auto button = root ? buttonTitled(root, title) : nullptr;
    if (!button)
        return false;
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    settle();
    return true;
}

Track fixedTrack() {
    Track track;
    track.title = "Blue Horizon";
    track.artist = "The Quiet Tides";
    track.artworkImage = ui::imageNamed("albumArt");
    track.isPlaying = true;
    return track;
}

std::shared_ptr<NowPlayingViewController> openNowPlaying(App& app) {
    // front() on an empty list would be undefined behaviour.
    if (app.stations->stations.empty())
        return nullptr;
    // As the list hands a track over when the bar button re-opens the running station.
    app.stations->currentStation = app.stations->stations.front();
    app.stations->currentTrack = fixedTrack();
    // Station and track must both be set by now, because this call opens the screen with them.
    app.stations->nowPlayingBarButtonPressed();
    settle();
    return std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController());
}

std::shared_ptr<InfoDetailViewController> openInfoDetail(App& app) {
    return openInfoDetailWithNowPlayingTitle(app, {});
}

std::shared_ptr<InfoDetailViewController>
openInfoDetailWithNowPlayingTitle(App& app, const std::string& nowPlayingTitle) {
    auto nowPlaying = openNowPlaying(app);
    // An empty title leaves the screen's own one. It is set before the tap, so the detail screen
    // already finds it when it is pushed.
    if (nowPlaying && !nowPlayingTitle.empty())
        nowPlaying->setTitle(nowPlayingTitle);
    if (!nowPlaying || !tap(nowPlaying->view(), "Info"))
        return nullptr;
    return std::dynamic_pointer_cast<InfoDetailViewController>(app.navigation->topViewController());
}

std::shared_ptr<PopUpMenuViewController> openMenu(App& app) {
    auto button = app.stations->openMenuBtn.lock();
    if (!button)
        return nullptr;
    button->sendAction();
    settle();
    return presentedBy<PopUpMenuViewController>(app.stations);
}

std::shared_ptr<SettingsViewController> openSettings(App& app) {
    auto menu = openMenu(app);
    // The title must match the button's text exactly.
    if (!menu || !tap(menu->view(), "Einstellungen"))
        return nullptr;
    // Settings are presented by the menu, not by the station list.
    return presentedBy<SettingsViewController>(menu);
}

std::shared_ptr<AboutViewController> openAbout(App& app) {
    auto menu = openMenu(app);
    if (!menu || !tap(menu->view(), "Über ZEMO Wave"))
        return nullptr;
    return presentedBy<AboutViewController>(menu);
}

std::shared_ptr<AboutViewController> showMailAlert(App& app, const std::string& emptyFolder) {
    auto about = openAbout(app);
    if (!about)
        return nullptr;
    std::filesystem::create_directories(emptyFolder);
    const char* previous = std::getenv("PATH");
    // Copied because setenv() may invalidate the pointer from getenv(); a null pointer must not
    // reach std::string either.
    const std::string path = previous ? previous : "";
    ::setenv("PATH", emptyFolder.c_str(), 1);
    // The changed search path is in force for this call alone, so the lookup for a mail program
    // has to happen inside it.
    about->emailButtonDidTouch(nullptr);
    ::setenv("PATH", path.c_str(), 1);
    settle();
    return about;
}

} // namespace screen_tour
