#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/RefreshControl.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/TableView.h"
#include "radio/model/RadioStation.h"
#include "radio/model/Track.h"
#include "radio/screens/NowPlayingViewControllerDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The first screen: the station catalogue as a table, pull to refresh, and a now-playing button with
/// equaliser bars that follows what the now-playing screen reports.
class StationsViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public NowPlayingViewControllerDelegate {
public:
    /// Every row is this high.
    static constexpr float kRowHeight = 88;
    /// The refresh control ends this long after a pull, whether or not the catalogue has arrived.
    static constexpr double kRefreshDuration = 2.0;

    StationsViewController() = default;
    ~StationsViewController() override;

    // Outlets, connected by the storyboard.
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::Button> stationNowPlayingButton;
    std::weak_ptr<ui::ImageView> nowPlayingAnimationImageView;

    /// The catalogue in document order.
    std::vector<RadioStationPtr> stations;
    /// The station last opened from the list.
    RadioStationPtr currentStation;
    /// The track the now-playing screen last reported.
    std::optional<Track> currentTrack;
    std::shared_ptr<ui::RefreshControl> refreshControl;
    /// True until the first now-playing screen has been prepared.
    bool firstTime = true;
    std::weak_ptr<ui::BarButtonItem> openMenuBtn;

    void viewDidLoad() override;
    ViewController& viewControllerForPresentingModalView() { return *this; }
    void viewWillAppear(bool animated) override;
    void setupPullToRefresh();
    void createNowPlayingAnimation();
    /// Adds the bar button that re-opens the running station, once.
    void createNowPlayingBarButton();
    void nowPlayingBarButtonPressed();
    void nowPlayingPressed(const foundation::RuntimeObjectPtr& sender);
    void refresh(const foundation::RuntimeObjectPtr& sender);
    void loadStationsFromJSON();
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    // The table.
    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // What the now-playing screen reports.
    void nowPlayingTrackDidChange(Track track) override;
    void nowPlayingArtworkDidChange(Track track) override;
    void nowPlayingPlaybackDidToggle(Track track) override;

    /// "<station>: <title> - <artist>..." for the now-playing button.
    std::string nowPlayingText() const;

private:
    std::shared_ptr<StationsViewController> self();
    /// The station at `row`, none outside the list.
    RadioStationPtr stationAt(std::int64_t row) const;
    /// Runs on the queue that delivered the catalogue bytes; touches nothing of the screen there.
    static void catalogueArrived(std::shared_ptr<StationsViewController> screen,
                                 const foundation::Data& data);
    void showNowPlayingText();
    /// The now-playing text and running bars for a playing track, else the still bars.
    void showPlaybackState();
    /// A stream that failed or ended plays no more: the bars stop, and the track is no longer playing.
    void streamStatusChanged();
    void stopNowPlayingAnimation();

    foundation::NotificationCenter::Token streamStatusObserver_;
};
