/*
 * Runs the station list: it loads the catalogue, fills the table, and opens the now-playing screen
 * for a tapped row or for the station already chosen. The catalogue is parsed off the main thread,
 * and only the finished list goes to the main queue, where it replaces stations and reloads the
 * table. prepareForSegue hands station and track to the next screen and makes this one its
 * delegate; the delegate calls then keep currentTrack, the title button and the animated bars up
 * to date. Stream failures arrive separately, through a notification.
 */
#include "radio/screens/StationsViewController.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/storyboard/Nib.h"
#include "platform/ui/views/AttributedString.h"
#include "platform/ui/views/ImageNamed.h"
#include "radio/model/DataManager.h"
#include "radio/model/DebugLog.h"
#include "radio/model/Player.h"
#include "radio/screens/AnimationFrames.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/StationTableViewCell.h"

#include "json/JSON.h"

namespace {

constexpr double kBarsAnimationDuration = 0.7;
constexpr const char* kNowPlayingSegue = "NowPlaying";
constexpr const char* kStationCellIdentifier = "StationCell";
constexpr const char* kNothingFoundIdentifier = "NothingFound";

void setNetworkActivityIndicatorVisible(bool visible) {
    ui::Application::sharedApplication()->setNetworkActivityIndicatorVisible(visible);
}

} // namespace

// Works only while a shared_ptr owns the screen; in the constructor or destructor shared_from_this
// throws bad_weak_ptr.
std::shared_ptr<StationsViewController> StationsViewController::self() {
    return std::static_pointer_cast<StationsViewController>(shared_from_this());
}

// Gives null for a row outside the list: with three stations, rows 0 to 2 are valid and 3 is not.
// With an empty list even row 0 gives null, which is how the "nothing found" row is told from a
// station.
RadioStationPtr StationsViewController::stationAt(std::int64_t row) const {
    if (row < 0 || row >= static_cast<std::int64_t>(stations.size()))
        return nullptr;
    return stations[static_cast<std::size_t>(row)];
}

StationsViewController::~StationsViewController() {
    // The observer is null if the view was never loaded, since viewDidLoad is what adds it.
    if (streamStatusObserver_)
        foundation::NotificationCenter::defaultCenter().removeObserver(streamStatusObserver_);
}

void StationsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto table = tableView.lock();
    // Must precede the first dequeue of the "nothing found" cell, which the table asks for while
    // stations is still empty.
    if (auto nib = ui::Nib::nibWithName("NothingFoundCell"); nib && table)
        table->registerNib(std::move(nib), kNothingFoundIdentifier);
    // The result comes back through the main queue, so it is applied only after viewDidLoad has
    // returned and the table is set up.
    loadStationsFromJSON();
    if (table) {
        table->setBackgroundColor(graphics::Color::clear());
        table->setBackgroundView(nullptr);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    }
    setupPullToRefresh();
    createNowPlayingAnimation();
    // The notification centre keeps the closure until the observer is removed, and the destructor
    // does the removing. A strong capture would keep the screen alive, so that destructor would
    // never run.
    std::weak_ptr<StationsViewController> weakSelf = self();
    streamStatusObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        media::kStreamPlayerStatusDidChangeNotification, Player::streamPlayer(), dispatch::mainQueue(),
        [weakSelf](const auto&) {
            if (auto screen = weakSelf.lock())
                screen->streamStatusChanged();
        });

    foundation::ErrorPtr error;
    // A refusal is only logged and the screen carries on; error may still be null then, hence the
    // check before reading its text.
    if (!media::AudioSession::sharedInstance().setCategory(
            media::kAudioSessionCategoryPlayAndRecord, media::AudioSessionCategoryOptions::DefaultToSpeaker,
            &error))
        radio::debugLog("Failed to set audio session category.  Error: " +
                        (error ? error->localizedDescription() : std::string()));
}

void StationsViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    setTitle("ZEMO Wave");
    // prepareForSegue clears firstTime, so the bar button appears only once the now-playing screen
    // has been opened.
    if (!firstTime)
        createNowPlayingBarButton();
    showPlaybackState();
}

void StationsViewController::showPlaybackState() {
    auto bars = nowPlayingAnimationImageView.lock();
    // The bars move only for a track that is playing; with no track, or a paused one, they are
    // stopped. The button's title is left as it is in that case.
    if (currentTrack && currentTrack->isPlaying) {
        if (currentStation)
            showNowPlayingText();
        if (bars)
            bars->startAnimating();
    } else {
        stopNowPlayingAnimation();
    }
}

void StationsViewController::stopNowPlayingAnimation() {
    if (auto bars = nowPlayingAnimationImageView.lock()) {
        bars->stopAnimating();
        // Puts the still picture back, so the view is not left without an image once the frames
        // stop.
        bars->setImage(ui::imageNamed("NowPlayingBars"));
    }
}

void StationsViewController::streamStatusChanged() {
    const auto status = Player::streamPlayer()->status();
    // Only a failed or ended stream matters here; pausing and resuming come through
    // nowPlayingPlaybackDidToggle.
    if (status != media::StreamStatus::Failed && status != media::StreamStatus::Ended)
        return;
    if (currentTrack)
        currentTrack->isPlaying = false;
    stopNowPlayingAnimation();
    // The button no longer claims that the station plays.
    if (auto button = stationNowPlayingButton.lock(); button && currentStation)
        button->setTitle(currentStation->stationName() + " - " + NowPlayingViewController::kUnavailableText,
                         ui::ControlState::Normal);
}

void StationsViewController::setupPullToRefresh() {
    refreshControl = ui::RefreshControl::create();
    refreshControl->setAttributedTitle(ui::AttributedString("Pull to refresh"));
    refreshControl->setBackgroundColor(graphics::Color::black());
    refreshControl->setTintColor(graphics::Color::white());
    refreshControl->addTarget(shared_from_this(), "refresh:", ui::ControlEvents::ValueChanged);
    if (auto table = tableView.lock())
        table->addSubview(refreshControl);
}

void StationsViewController::createNowPlayingAnimation() {
    if (auto bars = nowPlayingAnimationImageView.lock()) {
        bars->setAnimationImages(AnimationFrames::nowPlayingFrames());
        bars->setAnimationDuration(kBarsAnimationDuration);
    }
}

void StationsViewController::createNowPlayingBarButton() {
    // viewWillAppear calls this on each return to the list, so an existing button is kept rather
    // than replaced.
    if (navigationItem()->rightBarButtonItem())
        return;
    auto item = ui::BarButtonItem::create("", ui::BarButtonItemStyle::Plain, shared_from_this(),
                                          "nowPlayingBarButtonPressed");
    item->setImage(ui::imageNamed("btn-nowPlaying"));
    navigationItem()->setRightBarButtonItem(item);
}

void StationsViewController::nowPlayingBarButtonPressed() {
    // The sender is the screen and not an index path, so prepareForSegue keeps the current station
    // instead of choosing a new one.
    performSegueWithIdentifier(kNowPlayingSegue, shared_from_this());
}

void StationsViewController::nowPlayingPressed(const foundation::RuntimeObjectPtr& /*sender*/) {
    performSegueWithIdentifier(kNowPlayingSegue, shared_from_this());
}

void StationsViewController::refresh(const foundation::RuntimeObjectPtr& /*sender*/) {
    stations.clear();
    loadStationsFromJSON();
    // The spinner stops after a fixed time, whether or not the catalogue has arrived. The closure
    // holds the screen until then.
    dispatch::mainQueue()->after(kRefreshDuration, [screen = self()] {
        if (screen->refreshControl)
            screen->refreshControl->endRefreshing();
        screen->view()->setNeedsDisplay();
    });
}

void StationsViewController::loadStationsFromJSON() {
    setNetworkActivityIndicatorVisible(true);
    // The completion holds the screen until it has run; the hand-over to the main queue takes that hold
    // along, so the screen is never released on the background queue.
    DataManager::fetchStationList(
        [screen = self()](foundation::Data data) mutable { catalogueArrived(std::move(screen), data); });
}

void StationsViewController::catalogueArrived(std::shared_ptr<StationsViewController> screen,
                                              const foundation::Data& data) {
    radio::debugLog("Stations JSON Found");
    const json::JSON document = json::JSON::initWithData(data, 4);
    std::optional<std::vector<json::JSON>> elements = document.subscriptPath({"station"}).optionalArray();
    // No array under "station" covers both unreadable data and a document of another shape.
    // stations is left untouched, but the activity indicator still has to be switched off, on the
    // main queue.
    if (!elements) {
        radio::debugLog("JSON Station Loading Error");
        dispatch::mainQueue()->async([screen = std::move(screen)]() mutable {
            setNetworkActivityIndicatorVisible(false);
            // Releases the hold while still on the main thread, instead of leaving it to whenever
            // the queue destroys the closure.
            screen.reset();
        });
        return;
    }
    std::vector<RadioStationPtr> loaded;
    loaded.reserve(elements->size());
    // Catalogue order is kept, so a row number is also the station's index.
    for (const json::JSON& element : *elements)
        loaded.push_back(RadioStation::stationFromJSON(element));
    dispatch::mainQueue()->async([screen = std::move(screen), loaded = std::move(loaded)]() mutable {
        // stations changes on the main thread, in the same step as reloadData, so the table does
        // not ask for rows halfway through a change.
        screen->stations = std::move(loaded);
        if (auto table = screen->tableView.lock())
            table->reloadData();
        screen->view()->setNeedsDisplay();
        setNetworkActivityIndicatorVisible(false);
        screen.reset();
    });
}

void StationsViewController::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) {
    if (segue.identifier() != kNowPlayingSegue)
        return;
    setTitle("");
    firstTime = false;
    auto nowPlaying = std::dynamic_pointer_cast<NowPlayingViewController>(segue.destinationViewController());
    if (!nowPlaying)
        return;
    nowPlaying->delegate = self();
    // The sender decides what happens. An index path means a tapped row, so that station starts as
    // new. Otherwise an existing track is handed over with newStation false, so its playback is
    // taken up as it stands. With no track yet, the current station, possibly null, is passed as
    // new.
    if (const auto* indexPath = std::any_cast<ui::IndexPath>(&sender)) {
        currentStation = stationAt(indexPath->row);
        nowPlaying->currentStation = currentStation;
        nowPlaying->newStation = true;
    } else if (currentTrack) {
        nowPlaying->track = currentTrack;
        nowPlaying->currentStation = currentStation;
        nowPlaying->newStation = false;
    } else {
        nowPlaying->currentStation = currentStation;
        nowPlaying->newStation = true;
    }
}

std::int64_t StationsViewController::numberOfSectionsInTableView(ui::TableView& /*table*/) {
    return 1;
}

std::int64_t StationsViewController::numberOfRowsInSection(ui::TableView& /*table*/,
                                                           std::int64_t /*section*/) {
    // One "nothing found" row stands for an empty catalogue.
    return stations.empty() ? 1 : static_cast<std::int64_t>(stations.size());
}

ui::TableViewCellPtr StationsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    if (stations.empty()) {
        // Row count and cell must agree: numberOfRowsInSection reports one row for an empty list,
        // and this is the cell that fills it.
        auto cell = table.dequeueReusableCellWithIdentifier(kNothingFoundIdentifier, indexPath);
        cell->setBackgroundColor(graphics::Color::clear());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kStationCellIdentifier, indexPath);
    // Rows alternate: 0 is clear, 1 gets black at 20 percent, 2 is clear again. The colour is set
    // both ways because a reused cell still has its earlier one.
    const bool odd = indexPath.row % 2 == 1;
    cell->setBackgroundColor(odd ? graphics::Color::black().withAlphaComponent(0.2f)
                                 : graphics::Color::clear());
    auto stationCell = std::dynamic_pointer_cast<StationTableViewCell>(cell);
    if (auto station = stationAt(indexPath.row); station && stationCell)
        stationCell->configureStationCell(*station);
    return cell;
}

float StationsViewController::heightForRowAtIndexPath(ui::TableView& /*table*/,
                                                      const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

void StationsViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // Null for the "nothing found" row, and also for an old row tapped after refresh has emptied
    // stations but before the table reloads.
    auto station = stationAt(indexPath.row);
    if (!station)
        return;
    if (auto button = stationNowPlayingButton.lock()) {
        button->setTitle(station->stationName() + " - Now Playing...", ui::ControlState::Normal);
        button->setEnabled(true);
    }
    // The index path travels as the sender, which is how prepareForSegue recognises a tapped row
    // and sets currentStation.
    performSegueWithIdentifier(kNowPlayingSegue, ui::Sender(indexPath));
}

void StationsViewController::nowPlayingTrackDidChange(Track track) {
    currentTrack = std::move(track);
    if (currentStation)
        showNowPlayingText();
}

void StationsViewController::nowPlayingArtworkDidChange(Track track) {
    if (!currentTrack)
        return;
    // Only the artwork is taken over; title, artist and playing state stay as the other delegate
    // calls left them.
    currentTrack->artworkURL = std::move(track.artworkURL);
    currentTrack->artworkImage = std::move(track.artworkImage);
}

void StationsViewController::nowPlayingPlaybackDidToggle(Track track) {
    if (!currentTrack)
        return;
    // Just the flag is copied. If the list is hidden nothing is redrawn now, and viewWillAppear
    // catches up later.
    currentTrack->isPlaying = track.isPlaying;
    // The media controls play and pause while the list shows: its bars follow at once.
    if (isVisible())
        showPlaybackState();
}

// A station "Jazz" with title "Blue" by "Ann" reads "Jazz: Blue - Ann...". Callers make sure that
// station and track exist; the fallbacks only keep the function from reading an empty optional or
// a null pointer.
std::string StationsViewController::nowPlayingText() const {
    const std::string name = currentStation ? currentStation->stationName() : std::string();
    const Track shown = currentTrack.value_or(Track());
    return name + ": " + shown.title + " - " + shown.artist + "...";
}

void StationsViewController::showNowPlayingText() {
    if (auto button = stationNowPlayingButton.lock())
        button->setTitle(nowPlayingText(), ui::ControlState::Normal);
}
