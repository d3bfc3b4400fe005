#pragma once

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/TableView.h"
#include "radio/model/RadioStation.h"
#include "radio/screens/AboutViewController.h"
#include "radio/screens/InfoDetailViewController.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/PopUpMenuViewController.h"
#include "radio/screens/SettingsViewController.h"
#include "radio/screens/StationsViewController.h"

#include <memory>
#include <string>
#include <vector>

/// Walks the app built from the main storyboard to each of its screens, headless and without a network,
/// for the snapshot tests and the render benchmark. Every step leaves the screen settled.
namespace screen_tour {

/// Fixes what the pictures depend on: the DejaVu faces, Pango measuring, the black bar style the
/// launch sets, the player's volume, and a manual media clock standing at a fixed instant. False, with the
/// reason, when the fonts cannot be read.
bool fixTheLook(std::string* error);
/// Gives the system clock back and forgets the bar style.
void restoreTheLook();

/// Moves the manual clock on by `seconds` a frame at a time, running the main loop after each frame.
void settle(double seconds = 1.5);

/// Copies of `stations` whose web logos are replaced by the bundled logo.
std::vector<RadioStationPtr> withBundledLogos(const std::vector<RadioStationPtr>& stations);

/// The launched app: its first scene in the key window with the bundled catalogue listed.
struct App {
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<StationsViewController> stations;
    std::shared_ptr<ui::TableView> table;
};
/// Empty members, with the reason in `error`, when the storyboard or the catalogue fails.
App launch(std::string* error);

/// Taps the first button titled `title` under `root`; false when there is none.
bool tap(const ui::ViewPtr& root, const std::string& title);

/// The song every now-playing picture shows, with the bundled album art.
Track fixedTrack();
std::shared_ptr<NowPlayingViewController> openNowPlaying(App& app);
std::shared_ptr<InfoDetailViewController> openInfoDetail(App& app);
/// The same with the now-playing screen titled `nowPlayingTitle`, which the detail's back button shows.
std::shared_ptr<InfoDetailViewController>
openInfoDetailWithNowPlayingTitle(App& app, const std::string& nowPlayingTitle);
std::shared_ptr<PopUpMenuViewController> openMenu(App& app);
std::shared_ptr<SettingsViewController> openSettings(App& app);
std::shared_ptr<AboutViewController> openAbout(App& app);
/// The about screen's mail alert, as a machine without a mail program shows it.
std::shared_ptr<AboutViewController> showMailAlert(App& app, const std::string& emptyFolder);

} // namespace screen_tour
