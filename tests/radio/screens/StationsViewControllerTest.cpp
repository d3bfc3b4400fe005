/*
 * Checks the station list, its cells and the exchange with the now-playing screen on a freshly
 * launched app. A test calls the table's delegate, the bar button or the refresh control as a
 * user's touch would, pumps the run loop until the navigation stack or the list has changed, and
 * compares labels, buttons and the list's own fields. Tracks travel back to the list through
 * delegate calls, which some tests make directly. The cell tests depend on exactly when the main
 * loop runs, since that decides whether a finished logo download reaches the cell.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RuntimeObjectValue.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/views/ImageNamed.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/StationTableViewCell.h"
#include "tests/radio/screens/ScreensTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using screens_test::runUntil;

Track playing(std::string title, std::string artist, bool isPlaying = true) {
    Track track;
    track.title = std::move(title);
    track.artist = std::move(artist);
    track.isPlaying = isPlaying;
    return track;
}

// Calls the delegate directly, with no touch involved. The list must be on top of the stack, as
// the wait is for a depth of 2; null comes back when the new top is another kind of screen.
std::shared_ptr<NowPlayingViewController> chooseRow(screens_test::LaunchedApp& app, std::int64_t row) {
    app.table->delegate()->didSelectRowAtIndexPath(*app.table, ui::IndexPath{0, row});
    EXPECT_TRUE(screens_test::waitForStackDepth(*app.navigation, 2));
    return std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController());
}

void goBack(screens_test::LaunchedApp& app) {
    app.navigation->popViewControllerAnimated(true);
    EXPECT_TRUE(screens_test::waitForStackDepth(*app.navigation, 1));
}

TEST(StationList, LaunchListsTheBundledCatalogueInAlternatingRows) {
    auto app = screens_test::launch();
    ASSERT_TRUE(app.table);
    const auto expected = screens_test::bundledStations();
    // Three rows show the full alternation: row 0 clear, row 1 darkened, row 2 clear again.
    ASSERT_GE(expected.size(), 3u);
    ASSERT_EQ(app.stations->stations.size(), expected.size());
    EXPECT_EQ(app.table->numberOfRowsInSection(0), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(app.stations->title(), "ZEMO Wave");
    EXPECT_EQ(app.table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(app.table->backgroundColor(), graphics::Color::clear());
    EXPECT_EQ(media::AudioSession::sharedInstance().category(), media::kAudioSessionCategoryPlayAndRecord);
    EXPECT_EQ(media::AudioSession::sharedInstance().categoryOptions(), 8u);

    const auto cells = app.table->visibleCells();
    ASSERT_GE(cells.size(), 3u);
    // The table has not been scrolled, so the visible cells start at row 0 and the loop's index
    // also picks the expected station. Texts are compared because bundledStations() builds
    // separate objects.
    for (std::size_t row = 0; row < cells.size(); ++row) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<StationTableViewCell>(cells[row]);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->stationNameLabel.lock()->text(), expected[row]->stationName());
        EXPECT_EQ(cell->stationDescLabel.lock()->text(), expected[row]->stationDesc());
        const auto darkened = graphics::Color::black().withAlphaComponent(0.2f);
        EXPECT_EQ(cell->backgroundColor(), row % 2 == 1 ? darkened : graphics::Color::clear());
        EXPECT_EQ(app.table->rectForRowAtIndexPath({0, static_cast<std::int64_t>(row)}).size.height, 88);
        ASSERT_TRUE(cell->selectedBackgroundView());
        EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(),
                  graphics::Color::withRGBA(78.0f / 255, 82.0f / 255, 93.0f / 255, 0.6f));
    }

    auto refresh = app.stations->refreshControl;
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->superview(), app.table);
    ASSERT_TRUE(refresh->attributedTitle());
    EXPECT_EQ(refresh->attributedTitle()->string(), "Pull to refresh");
    EXPECT_EQ(refresh->tintColor(), graphics::Color::white());
    EXPECT_EQ(refresh->backgroundColor(), graphics::Color::black());
    EXPECT_EQ(app.stations->nowPlayingAnimationImageView.lock()->animationImages().size(), 6u);
}

TEST(StationList, TheStationsAreACopyingPropertyByKey) {
    auto app = screens_test::launch();
    auto& registry = foundation::ClassRegistry::shared();
    std::optional<foundation::Object> listed = registry.valueForKey(*app.stations, "stations");
    ASSERT_TRUE(listed);
    using Stations = std::vector<RadioStationPtr>;
    std::optional<Stations> read = foundation::ValueConversion<Stations>::fromObject(*listed);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, app.stations->stations);

    // Setting copies the list: changing the caller's list afterwards leaves the screen's alone.
    Stations chosen{read->back(), read->front()};
    // The chosen list is the catalogue's last station followed by its first, so both its length
    // and its order tell it from the catalogue.
    foundation::Object value = foundation::ValueConversion<Stations>::toObject(chosen);
    EXPECT_FALSE(registry.setValueForKey(*app.stations, "stations", value));
    chosen.clear();
    ASSERT_EQ(app.stations->stations.size(), 2u);
    EXPECT_EQ(app.stations->stations.front(), read->back());

    // Anything but a list of stations is refused and changes nothing.
    const foundation::Object wrong[] = {
        foundation::Object("stations"), foundation::Object(foundation::Array{foundation::Object("a")}),
        foundation::ValueConversion<std::vector<ui::ViewPtr>>::toObject({ui::View::create({0, 0, 1, 1})})};
    // The values are wrong at different depths: a plain string, an array whose element is no
    // station, and a typed list of another class.
    for (const foundation::Object& object : wrong) {
        foundation::ErrorPtr error = registry.setValueForKey(*app.stations, "stations", object);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), foundation::kWrongValueType);
    }
    EXPECT_EQ(app.stations->stations.size(), 2u);
}

TEST(StationList, AnEmptyCatalogueShowsOneNothingFoundRowThatDoesNothing) {
    auto app = screens_test::launch(screens_test::catalogueAt("/api/stations/empty"));
    ASSERT_TRUE(app.table);
    EXPECT_TRUE(app.stations->stations.empty());
    // The list itself is empty, yet the table reports one row to hold the placeholder, so row 0
    // must not be used as an index into the stations.
    ASSERT_EQ(app.table->numberOfRowsInSection(0), 1);
    auto cell = app.table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_FALSE(std::dynamic_pointer_cast<StationTableViewCell>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "NothingFound");
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_EQ(cell->backgroundColor(), graphics::Color::clear());
    EXPECT_EQ(app.table->rectForRowAtIndexPath({0, 0}).size.height, 88);

    auto button = app.stations->stationNowPlayingButton.lock();
    const auto titleBefore = button->titleForState(ui::ControlState::Normal);
    app.table->delegate()->didSelectRowAtIndexPath(*app.table, ui::IndexPath{0, 0});
    dispatch::RunLoop::main().runFor(0.5);
    EXPECT_EQ(app.navigation->viewControllers().size(), 1u);
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), titleBefore);
    EXPECT_FALSE(app.table->indexPathForSelectedRow());
}

TEST(StationList, ACatalogueWithoutAStationArrayLeavesTheListAsItWas) {
    auto app = screens_test::launch();
    const auto before = app.stations->stations;
    ASSERT_FALSE(before.empty());
    DataManager::setSettings(screens_test::catalogueAt("/api/stations/broken"));
    app.stations->loadStationsFromJSON();
    // The indicator comes on within the call. Checking that first matters, because otherwise the
    // wait below could end at once, before the load had started.
    EXPECT_TRUE(ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible());
    ASSERT_TRUE(
        runUntil([] { return !ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible(); }));
    // Same pointers in the same order: the list was left alone, not filled again with equal
    // stations.
    EXPECT_EQ(app.stations->stations, before);
}

TEST(StationList, ChoosingARowTitlesTheButtonAndHandsTheStationOver) {
    auto app = screens_test::launch();
    const auto second = app.stations->stations.at(1);
    auto button = app.stations->stationNowPlayingButton.lock();
    // chooseRow() is not used here, since it runs the loop and the stream could fail before the
    // title is read.
    app.table->delegate()->didSelectRowAtIndexPath(*app.table, ui::IndexPath{0, 1});
    // Read before the stream can fail: a failure retitles the button.
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), second->stationName() + " - Now Playing...");
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 2));
    auto nowPlaying =
        std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController());
    ASSERT_TRUE(nowPlaying);
    EXPECT_EQ(nowPlaying->currentStation, second);
    EXPECT_TRUE(nowPlaying->newStation);
    EXPECT_EQ(nowPlaying->delegate.lock(),
              std::dynamic_pointer_cast<NowPlayingViewControllerDelegate>(app.stations));
    EXPECT_EQ(app.stations->currentStation, second);
    EXPECT_EQ(app.stations->title(), "") << "the list gives its title up while the now-playing screen shows";
    EXPECT_FALSE(app.stations->firstTime);
    goBack(app);
    EXPECT_EQ(app.stations->title(), "ZEMO Wave");
}

TEST(StationList, TheBarButtonComesAfterTheFirstNowPlayingScreenAndOnlyOnce) {
    auto app = screens_test::launch();
    EXPECT_FALSE(app.stations->navigationItem()->rightBarButtonItem());

    chooseRow(app, 0);
    goBack(app);
    // The item is kept, because the second visit must leave this same object in place and not add
    // another.
    auto item = app.stations->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(app.stations->navigationItem()->rightBarButtonItems().size(), 1u);
    EXPECT_EQ(item->action(), "nowPlayingBarButtonPressed");
    EXPECT_EQ(item->image(), ui::imageNamed("btn-nowPlaying"));
    EXPECT_EQ(item->title(), "");

    // Before any track was reported the bar button starts the station again.
    item->sendAction();
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 2));
    auto reopened = std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController());
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->newStation);
    EXPECT_EQ(reopened->currentStation, app.stations->stations.at(0));
    goBack(app);
    EXPECT_EQ(app.stations->navigationItem()->rightBarButtonItem(), item);
    EXPECT_EQ(app.stations->navigationItem()->rightBarButtonItems().size(), 1u);
}

TEST(StationList, ReportedTracksTitleTheButtonAndDriveTheBars) {
    auto app = screens_test::launch();
    const auto station = app.stations->stations.at(0);
    auto nowPlaying = chooseRow(app, 0);
    ASSERT_TRUE(nowPlaying);
    auto button = app.stations->stationNowPlayingButton.lock();
    auto bars = app.stations->nowPlayingAnimationImageView.lock();

    // Takes the place of the now-playing screen reporting a track. The title is built from the
    // station name, ": ", title, " - ", artist and "...", so empty texts still leave the
    // separators standing, as the next report shows.
    app.stations->nowPlayingTrackDidChange(playing("Title", "Artist"));
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal),
              station->stationName() + ": Title - Artist...");
    app.stations->nowPlayingTrackDidChange(playing("", ""));
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), station->stationName() + ":  - ...");
    app.stations->nowPlayingTrackDidChange(playing("T", "R"));
    EXPECT_FALSE(bars->isAnimating()) << "only the next appearance touches the bars";

    // Title, artist and playing state differ from the stored track, so the checks below show that
    // only the two artwork fields are taken over.
    Track artwork = playing("ignored", "ignored", false);
    artwork.artworkURL = "albumArt";
    artwork.artworkImage = nullptr;
    app.stations->nowPlayingArtworkDidChange(artwork);
    ASSERT_TRUE(app.stations->currentTrack);
    EXPECT_EQ(app.stations->currentTrack->artworkURL, "albumArt");
    EXPECT_EQ(app.stations->currentTrack->artworkImage, nullptr);
    EXPECT_EQ(app.stations->currentTrack->title, "T");
    EXPECT_TRUE(app.stations->currentTrack->isPlaying);

    // Coming back makes the list appear, and that is when the bars follow the stored track: they
    // animate, as isPlaying is still true.
    goBack(app);
    EXPECT_TRUE(bars->isAnimating());
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), station->stationName() + ": T - R...");

    // The bar button now resumes the reported track.
    app.stations->navigationItem()->rightBarButtonItem()->sendAction();
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 2));
    auto resumed = std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController());
    ASSERT_TRUE(resumed);
    EXPECT_FALSE(resumed->newStation);
    ASSERT_TRUE(resumed->track);
    EXPECT_EQ(resumed->track->title, "T");
    EXPECT_EQ(resumed->currentStation, station);

    // Pausing on the now-playing screen reaches the list through the delegate.
    resumed->pausePressed();
    // No waiting is needed, as the delegate call happens inside pausePressed(); the bars follow
    // only once the list appears again.
    EXPECT_FALSE(app.stations->currentTrack->isPlaying);
    goBack(app);
    EXPECT_FALSE(bars->isAnimating());
    EXPECT_EQ(bars->image(), ui::imageNamed("NowPlayingBars"));
}

TEST(StationList, DelegateCallsBeforeAnyTrackChangeNothing) {
    auto app = screens_test::launch();
    // Both calls update a stored track, and with none stored they must not create one; only
    // nowPlayingTrackDidChange() does, further down.
    app.stations->nowPlayingArtworkDidChange(playing("A", "B"));
    app.stations->nowPlayingPlaybackDidToggle(playing("A", "B"));
    EXPECT_FALSE(app.stations->currentTrack);
    // Without a chosen station the title of the button stays.
    auto button = app.stations->stationNowPlayingButton.lock();
    const auto before = button->titleForState(ui::ControlState::Normal);
    app.stations->nowPlayingTrackDidChange(playing("A", "B"));
    EXPECT_TRUE(app.stations->currentTrack);
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), before);
}

TEST(StationList, RefreshEmptiesTheListAtOnceAndEndsAfterTwoSeconds) {
    auto app = screens_test::launch();
    const auto count = app.stations->stations.size();
    auto refresh = app.stations->refreshControl;
    // A pull consists of two parts, played here by hand: entering the refreshing state, then the
    // value-changed event that runs the list's handler.
    refresh->beginRefreshing();
    // Taken before the event, so the measured time cannot come out shorter than the timer's. The
    // limit of 1990 ms below leaves 10 ms of slack under the two seconds.
    const auto started = std::chrono::steady_clock::now();
    refresh->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    EXPECT_TRUE(app.stations->stations.empty());

    // While the list is empty a chosen row does nothing.
    app.table->delegate()->didSelectRowAtIndexPath(*app.table, ui::IndexPath{0, 0});
    EXPECT_EQ(app.navigation->viewControllers().size(), 1u);

    ASSERT_TRUE(runUntil([&] { return app.stations->stations.size() == count; }));
    EXPECT_TRUE(refresh->isRefreshing()) << "the catalogue arriving does not end the refresh";
    ASSERT_TRUE(runUntil([&] { return !refresh->isRefreshing(); }, 5));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1990));
}

TEST(StationCell, ReuseCancelsTheLogoDownloadAndEmptiesTheRow) {
    auto app = screens_test::launch();
    auto cell = std::dynamic_pointer_cast<StationTableViewCell>(app.table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // The stalled address gives no answer for up to 30 seconds, so the download is still under way
    // when the cell is reused.
    RadioStation station("Stall", "", screens_test::server().url("/logo/stall"), "slow logo", "");
    cell->configureStationCell(station);
    // Held separately, because prepareForReuse() lets go of the cell's own pointer and the task's
    // state is checked afterwards.
    auto task = cell->downloadTask;
    ASSERT_TRUE(task);
    cell->prepareForReuse();
    EXPECT_FALSE(cell->downloadTask);
    // Cancelling may still be in progress or already finished, so any state but running will do.
    EXPECT_NE(task->state(), net::URLSessionTaskState::Running);
    EXPECT_EQ(cell->stationNameLabel.lock()->text(), std::nullopt);
    EXPECT_EQ(cell->stationDescLabel.lock()->text(), std::nullopt);
    EXPECT_EQ(cell->stationImageView.lock()->image(), nullptr);
}

/// Waits off the main loop, so the logo's main-queue step stays queued behind the wait.
bool downloadCompletedWithoutPumping(const std::shared_ptr<net::URLSessionDownloadTask>& task) {
    // Gives up after five seconds, so a download that never completes fails the test and does not
    // hang it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (task->state() != net::URLSessionTaskState::Completed) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Time for the session's queue to decode the picture and hand it to the main queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return true;
}

TEST(StationCell, ALogoThatArrivesForTheStationShownBeforeIsDropped) {
    auto app = screens_test::launch();
    auto cell = std::dynamic_pointer_cast<StationTableViewCell>(app.table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    auto logo = cell->stationImageView.lock();
    const RadioStation downloaded("Far", "", screens_test::server().url("/logo/albumArt.png"), "", "");
    // Its empty logo text selects the bundled "stationImage" at once, so any other picture seen
    // later must come from the old download.
    const RadioStation bundled("Near", "", "", "", "");
    // Round one empties the cell between the two stations, round two configures it again directly;
    // the late picture must be dropped on either path.
    for (bool reused : {true, false}) {
        SCOPED_TRACE(reused ? "reused" : "configured again");
        cell->prepareForReuse();
        cell->configureStationCell(downloaded);
        auto task = cell->downloadTask;
        ASSERT_TRUE(task);
        ASSERT_TRUE(downloadCompletedWithoutPumping(task));
        if (reused)
            cell->prepareForReuse();
        cell->configureStationCell(bundled);
        // Only now does the queued step run, after the cell has moved on to the other station.
        dispatch::RunLoop::main().runFor(0.1);
        EXPECT_EQ(logo->image(), ui::imageNamed("stationImage"));
    }

    // Left alone, the same download shows its picture.
    cell->prepareForReuse();
    cell->configureStationCell(downloaded);
    // Serves as the control: the drops above mean something only if the same address does deliver
    // a picture.
    ASSERT_TRUE(runUntil([&] { return logo->image() != nullptr; }));
}

TEST(StationCell, LogoTextsFollowTheArtworkRule) {
    auto app = screens_test::launch();
    auto cell = std::dynamic_pointer_cast<StationTableViewCell>(app.table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    auto logo = cell->stationImageView.lock();
    // The image is the expected result, where null means the image view is emptied.
    // unusableAddress marks a text that is taken for an address but cannot be made into one; the
    // image field is then not looked at.
    struct Case {
        const char* text;
        graphics::ImagePtr image;
        bool unusableAddress;
    };
    // The text is judged by whether it contains "https". Empty gives the station placeholder,
    // "albumArt" a bundled image, and the "http:" address counts as a resource name that does not
    // exist. "logo https mirror" contains the word, but its spaces keep it from being a URL.
    const Case cases[] = {
        {"", ui::imageNamed("stationImage"), false},
        {"albumArt", ui::imageNamed("albumArt"), false},
        {"noSuchImage", nullptr, false},
        // Not "https": looked up as a resource name.
        {"http://127.0.0.1:9/logo.png", nullptr, false},
        {"logo https mirror", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cell->prepareForReuse();
        // A known picture goes in first, so an emptied view can be told from one that was left
        // alone.
        logo->setImage(ui::imageNamed("btn-nowPlaying"));
        cell->configureStationCell(RadioStation("Name", "", c.text, "Desc", ""));
        if (c.unusableAddress) {
            // A text that makes no address starts nothing and keeps the image.
            EXPECT_FALSE(cell->downloadTask);
            EXPECT_EQ(logo->image(), ui::imageNamed("btn-nowPlaying"));
        } else {
            EXPECT_EQ(logo->image(), c.image);
        }
        EXPECT_FLOAT_EQ(logo->layer()->shadowOpacity(), 0.4f);
    }

    // A relative reference is a URL, but no address to fetch: the download fails and the image stays.
    cell->prepareForReuse();
    logo->setImage(ui::imageNamed("btn-nowPlaying"));
    // With hyphens in place of spaces this text parses as a relative URL, so a task is created,
    // but there is no scheme or host to connect to.
    cell->configureStationCell(RadioStation("Name", "", "logo-https-mirror", "Desc", ""));
    auto task = cell->downloadTask;
    ASSERT_TRUE(task);
    ASSERT_TRUE(runUntil([&] { return task->state() == net::URLSessionTaskState::Completed; }));
    // Completion can be seen before the main queue has handled it, so the loop runs a little
    // longer to let a wrong image change show up.
    dispatch::RunLoop::main().runFor(0.05);
    EXPECT_EQ(logo->image(), ui::imageNamed("btn-nowPlaying"));
}

} // namespace
