// The app as a user gets it, against real servers on this machine: icecast2 fed by ffmpeg plays the
// station, an HTTPS server answers for the catalogue, logos and both album-art services, and playerctl on a
// private session bus stands for the desktop's media controls.

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Layer.h"
#include "platform/media/MediaLog.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/media/StreamPlayer.h"
#include "platform/services/InstanceLock.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/launch/StoryboardLaunch.h"
#include "radio/app/Configuration.h"
#include "radio/app/RadioAppClasses.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/RadioScreensClasses.h"
#include "radio/screens/StationsViewController.h"
#include "tests/e2e/LoopbackWebServices.h"
#include "tests/radio/model/DebugLogCapture.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/IcecastFixture.h"
#include "tests/support/LoopbackStreamServer.h"
#include "tests/support/SessionBusFixture.h"
#include "tests/support/SpawnedProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using e2e::LoopbackWebServices;
using media_test::SessionBusFixture;
using ::testing::HasSubstr;

// Set before the app starts, so the first title it sees is a song's, not the empty one.
constexpr const char* kWarmUpSong = "Warm Up - Tone";
// The part of kWarmUpSong after " - "; the part before it, "Warm Up", is the artist.
constexpr const char* kWarmUpTitle = "Tone";
// Artist and title hold characters that mean something in a query (&, =, +, ?), spaces and letters
// of two UTF-8 bytes, so an encoding slip anywhere between the stream and the lookup changes the
// target.
constexpr const char* kArtist = "Zo\u00eb & Friends";
constexpr const char* kTitle = "Caf\u00e9 = 1+1?";
// Each byte outside RFC 3986's unreserved characters percent-encoded.
constexpr const char* kEncodedArtist = "Zo%C3%AB%20%26%20Friends";
// The é is the bytes C3 A9, hence %C3%A9. The plus must become %2B, because a bare + in a query
// can be read as a space, and the store lookup uses it as exactly that.
constexpr const char* kEncodedTitle = "Caf%C3%A9%20%3D%201%2B1%3F";

// For conditions that work on the main run loop makes true. False means the time ran out, so
// callers put the call inside an assertion or check what it should have produced.
bool runUntil(const std::function<bool()>& condition, double seconds = 10) {
    return dispatch::RunLoop::main().runUntil(condition, seconds);
}

/// For conditions outside the process, which wake no run loop: pumps it in short slices meanwhile.
bool pollUntil(const std::function<bool()>& condition, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds succeeds whatever the
    // time limit. A slow condition, such as one that starts playerctl, can carry the call past its
    // limit by the length of one test.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Running the loop in place of sleeping keeps the app working while the test waits: its
        // queued blocks and timers still fire between two checks.
        dispatch::RunLoop::main().runFor(0.05);
    }
    return true;
}

/// Runs what the main queue holds now, and everything those blocks queue before it returns.
void drainMainQueue() {
    bool reached = false;
    dispatch::mainQueue()->async([&] { reached = true; });
    runUntil([&] { return reached; });
}

// Drops the exit code, so a failed command shows up only as text that does not match. Tests that
// send a command rather than ask a question call the fixture directly and check the code.
std::string playerctl(const std::vector<std::string>& arguments) {
    return SessionBusFixture::playerctl(arguments).output;
}

std::string mediaControlsMetadata() {
    return playerctl({"metadata", "--format", "{{xesam:artist}}|{{xesam:title}}|{{mpris:artUrl}}"});
}

// A missing picture on either side counts as different, so an unreadable file cannot pass as a
// match. The sizes are compared as well as the pixels, because 6 × 4 and 4 × 6 pictures of one
// colour hold equal pixel lists.
bool samePixels(const graphics::ImagePtr& shown, const graphics::ImagePtr& expected) {
    return shown && expected && shown->pixelWidth() == expected->pixelWidth() &&
           shown->pixelHeight() == expected->pixelHeight() && shown->pixels() == expected->pixels();
}

// Hands out the animation objects themselves, so a test can tell by identity whether one was
// replaced. Holding them also keeps their addresses from being reused by a newer animation while
// the lists are compared.
std::vector<std::shared_ptr<const graphics::Animation>> animationsOf(const graphics::Layer& layer) {
    std::vector<std::shared_ptr<const graphics::Animation>> animations;
    for (const auto& key : layer.animationKeys())
        animations.push_back(layer.animationForKey(key));
    return animations;
}

// A label without text gives an empty string and a label that is gone gives "<no label>", so a
// failure message tells the two apart.
template <typename LabelClass> std::string textOf(const std::weak_ptr<LabelClass>& outlet) {
    auto shown = outlet.lock();
    return shown ? shown->text().value_or("") : "<no label>";
}

std::string songLabel(const NowPlayingViewController& screen) {
    return textOf(screen.songLabel);
}

// Starts the servers, then the app, and drives it from the main thread. Work inside the process is
// awaited with runUntil; what playerctl or a server's counter reports is awaited with pollUntil.
// The player and the application are shared objects of the process, so TearDown has to stop what a
// test left playing.
class PlaybackEndToEnd : public ::testing::Test {
protected:
    // The order matters: the environment is set before the app reads it, and the stream server
    // runs and names its song before the catalogue that points to it is served. A fatal failure
    // part way skips the test body, but googletest still calls TearDown.
    void SetUp() override {
        // A missing program fails the test with a hint and does not skip it.
        for (const auto& missing :
             {media_test::IcecastFixture::missingProgram(), SessionBusFixture::missingProgram()})
            ASSERT_FALSE(missing) << *missing << " is missing: scripts/install-deps.sh installs it";
        dispatch::RunLoop::main(); // this thread is the main thread
        // mkdtemp writes the chosen name over the X's, so this must be an array of its own and not
        // a pointer to a literal.
        char pattern[] = "/tmp/zemo-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Each folder is named after its variable, so the cache lies in folder_/XDG_CACHE_HOME;
        // the album image test looks for its files there. The caller's own settings and caches
        // stay out of the test.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            ::setenv(variable, (folder_ + "/" + variable).c_str(), 1);
        ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
        // Everything the app reaches is on this machine, whatever proxy the caller's shell names.
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);

        std::string error;
        ASSERT_TRUE(icecast_.start(&error)) << error;
        ASSERT_TRUE(icecast_.setSong(kWarmUpSong, std::nullopt, &error)) << error;
        ASSERT_TRUE(bus_.start(&error)) << error;
        services_ = std::make_unique<LoopbackWebServices>(icecast_.streamURL());
        // A derived fixture adds its stations here, after the services exist and before they
        // start, since the catalogue is read without a lock once requests can come in.
        addStations(*services_);
        // The port is fixed when the app is built, so only one process at a time can run these
        // tests with the same build on one machine.
        ASSERT_TRUE(services_->start(ZEMO_E2E_PORT, &error))
            << error << " (the app of this build is set to it)";
        ::setenv("SSL_CERT_FILE", services_->caFile().c_str(), 1);

        // The capture begins just before the launch, so it includes what the app logs while
        // starting.
        log_.emplace();
        launch();
    }

    // Also runs after a SetUp that stopped early, hence the checks for a player, for services and
    // for a folder name. The player stops first, while the servers it talks to are still there;
    // icecast and the bus go later, with the fixture's members.
    void TearDown() override {
        if (auto player = media::StreamPlayer::shared())
            player->stop();
        log_.reset();
        if (services_)
            services_->stop();
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }

    /// Stations of a test's own, after the two every test has.
    virtual void addStations(LoopbackWebServices&) {}

    /// What the process's main does, without a window: the delegate by its class name, its launch
    /// handler, the storyboard's first scene, then the application becomes active.
    void launch() {
        // The classes must be registered before anything is created by name: the delegate is asked
        // for as "AppDelegate" a few lines below.
        registerRadioAppClasses();
        registerRadioScreensClasses();
        auto application = ui::Application::sharedApplication();
        auto delegate = std::dynamic_pointer_cast<ui::ApplicationDelegate>(
            foundation::ClassRegistry::shared().create("AppDelegate"));
        ASSERT_TRUE(delegate);
        application->setDelegate(delegate);
        ASSERT_TRUE(delegate->applicationDidFinishLaunchingWithOptions(*application, std::nullopt));
        // A null error means success. The scene must be shown before the key window and its root
        // controller are looked up.
        foundation::ErrorPtr error = ui::showInitialStoryboardScene(*application);
        ASSERT_FALSE(error) << error->localizedDescription();
        application->setApplicationState(ui::ApplicationState::Active);

        navigation_ = std::dynamic_pointer_cast<ui::NavigationController>(
            ui::Window::keyWindow()->rootViewController());
        ASSERT_TRUE(navigation_);
        // Right after the launch the station list is the only screen expected, so it is the one on
        // top. The test keeps it for its whole run, also while another screen covers it.
        stations_ = std::dynamic_pointer_cast<StationsViewController>(navigation_->topViewController());
        ASSERT_TRUE(stations_);
    }

    /// Chooses the station's row and waits for its now-playing screen to be on top.
    std::shared_ptr<NowPlayingViewController> open(const std::string& stationName) {
        auto table = stations_->tableView.lock();
        std::int64_t row = 0;
        // Stops at the first station of that name; a name not in the list leaves row equal to the
        // number of stations. The index doubles as the table row, which relies on the table
        // showing the stations in list order in section 0.
        while (row < static_cast<std::int64_t>(stations_->stations.size()) &&
               stations_->stations[static_cast<std::size_t>(row)]->stationName() != stationName)
            ++row;
        if (!table || row == static_cast<std::int64_t>(stations_->stations.size())) {
            // A fatal assertion needs a function returning void, so this records the failure and
            // returns null; callers assert on the result.
            ADD_FAILURE() << "no row for " << stationName;
            return nullptr;
        }
        // Calls the delegate as a tap on the row would, without any pointer event or hit testing.
        table->delegate()->didSelectRowAtIndexPath(*table, ui::IndexPath{0, row});
        return nowPlayingScreenOnTop();
    }

    /// The now-playing screen once it is on top and its slide in has finished, so that nothing else is
    /// asked of the navigation controller mid-transition.
    std::shared_ptr<NowPlayingViewController> nowPlayingScreenOnTop() {
        std::shared_ptr<NowPlayingViewController> screen;
        // The result is not checked here: if the time runs out, screen is still null and the
        // caller's assertion stops the test.
        runUntil([&] {
            screen = std::dynamic_pointer_cast<NowPlayingViewController>(navigation_->topViewController());
            return screen != nullptr;
        });
        dispatch::RunLoop::main().runFor(ui::NavigationController::kTransitionDuration + 0.1);
        return screen;
    }

    // Waits for one controller to remain, the list, and then for the slide to end, so that the
    // next open() does not start during a transition.
    void backToTheList() {
        navigation_->popViewControllerAnimated(true);
        EXPECT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 1; }));
        dispatch::RunLoop::main().runFor(ui::NavigationController::kTransitionDuration + 0.1);
    }

    // Compares with what the services put in the catalogue: 2 stations in the plain tests, 8 where
    // six are added. Tests call this first, since open() can only find rows that have loaded.
    bool listHasLoaded() {
        return runUntil([&] { return stations_->stations.size() == services_->stationCount(); });
    }

    // Sends the song as one string, "artist - title", which the app has to split. A failed
    // assertion leaves only this helper; the test itself goes on to its next line.
    void changeSong(const std::string& song) {
        std::string error;
        ASSERT_TRUE(icecast_.setSong(song, std::nullopt, &error)) << error;
    }

    /// Re-opens the running station with the list's now-playing button.
    std::shared_ptr<NowPlayingViewController> reopen() {
        stations_->nowPlayingPressed(nullptr);
        return nowPlayingScreenOnTop();
    }

    // Also false when the image view is gone, so a test that expects moving bars fails in that
    // case too.
    bool listBarsAnimate() const {
        auto bars = stations_->nowPlayingAnimationImageView.lock();
        return bars && bars->isAnimating();
    }

    std::string nowPlayingButtonText() const {
        auto button = stations_->stationNowPlayingButton.lock();
        return button ? button->titleForState(ui::ControlState::Normal).value_or("") : "<no button>";
    }

    // Members are destroyed in reverse order, so the screens are let go before the web services,
    // the bus and the stream server.
    std::string folder_;
    media_test::IcecastFixture icecast_;
    SessionBusFixture bus_;
    std::unique_ptr<LoopbackWebServices> services_;
    std::optional<DebugLogCapture> log_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<StationsViewController> stations_;
};

// Follows one song change through each place that shows it, then repeats the title under another
// artist, and last pauses and resumes from outside. Later steps count lookups from the first song
// on, so an extra lookup in an early step fails a check further down.
TEST_F(PlaybackEndToEnd, ASongChangeReachesTheScreenTheListTheArtAndTheMediaControls) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    EXPECT_EQ(stations_->stations[0]->stationName(), LoopbackWebServices::kTestRadio);
    EXPECT_EQ(stations_->stations[1]->stationName(), LoopbackWebServices::kBrokenRadio);
    // The row's logo first; the station's start and its first song fetch it once more each.
    ASSERT_TRUE(pollUntil([&] { return services_->testRadioLogoRequests() >= 1; }));
    // The gate is a running total. After one request it becomes 3, and lookup 1 stays in the
    // server until the third logo request, which makes its art the last picture to arrive. A total
    // never reached costs five seconds, less than the ten the wait for the art allows.
    services_->holdLookupsUntilLogoRequests(services_->testRadioLogoRequests() + 2);

    auto screen = open(LoopbackWebServices::kTestRadio);
    ASSERT_TRUE(screen);
    const auto player = screen->radioPlayer();
    EXPECT_EQ(screen->title(), LoopbackWebServices::kTestRadio);
    // The load state is a set of flags, so the one of interest is masked out rather than compared.
    ASSERT_TRUE(runUntil([&] { return (player->loadState() & media::LoadState::PlaythroughOK) != 0; }))
        << "no audio from " << icecast_.streamURL();
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Playing);
    auto album = screen->albumImageView.lock();
    ASSERT_TRUE(album);
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kWarmUpTitle; }))
        << "shows " << songLabel(*screen);
    // Only the answer to lookup 1 names this picture, so a match shows which lookup the screen
    // used, not just that some art arrived.
    ASSERT_TRUE(runUntil([&] { return samePixels(album->image(), LoopbackWebServices::albumArt(1)); }))
        << "no album art for the first song";

    // Set before the song changes, or the lookup could pass the old gate. One more logo request is
    // expected this time, since the station is already running.
    services_->holdLookupsUntilLogoRequests(services_->testRadioLogoRequests() + 1);
    changeSong(std::string(kArtist) + " - " + kTitle);
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kTitle; })) << "shows " << songLabel(*screen);
    EXPECT_EQ(textOf(screen->artistLabel), kArtist);
    // The button puts the title before the artist, the reverse of the stream's order: "ZEMO Test
    // Radio: Café = 1+1? - Zoë & Friends...".
    EXPECT_EQ(nowPlayingButtonText(),
              std::string(LoopbackWebServices::kTestRadio) + ": " + kTitle + " - " + kArtist + "...");

    const auto art = LoopbackWebServices::albumArt(2);
    ASSERT_TRUE(runUntil([&] { return samePixels(album->image(), art); })) << "no album art for the new song";
    EXPECT_TRUE(screen->track->artworkLoaded);
    EXPECT_TRUE(samePixels(screen->track->artworkImage, art));
    // The list keeps its own currentTrack, so the art has to reach it as well as the screen.
    EXPECT_TRUE(stations_->currentTrack && samePixels(stations_->currentTrack->artworkImage, art));
    EXPECT_FALSE(ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible());

    const auto lookups = services_->lookups();
    // One lookup for each of the two songs. Index 1 is therefore lookup number 2, whose art was
    // just checked.
    ASSERT_EQ(lookups.size(), 2u);
    // The configuration decides which service is asked, and the two differ in path and in how the
    // song is written: separate artist and track parameters, or one search term.
    if (Configuration::useMetadataServiceArtwork) {
        EXPECT_EQ(lookups[1].service, "metadata");
        EXPECT_EQ(lookups[1].target,
                  "/2.0/?method=track.getInfo&api_key=" + std::string(Configuration::metadataServiceAPIKey) +
                      "&artist=" + kEncodedArtist + "&track=" + kEncodedTitle + "&format=json");
    } else {
        // The plus between artist and title stands for a space, while the plus inside the title
        // arrives as %2B, so the two stay distinct.
        EXPECT_EQ(lookups[1].service, "store");
        EXPECT_EQ(lookups[1].target,
                  std::string("/search?term=") + kEncodedArtist + "+" + kEncodedTitle + "&entity=song");
    }

    const std::string artistAndTitle = std::string(kArtist) + "|" + kTitle + "|file://";
    std::string controls;
    EXPECT_TRUE(pollUntil([&] {
        controls = mediaControlsMetadata();
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix. What follows the prefix is the path, and the file has to hold the very pixels of
        // the cover.
        return controls.rfind(artistAndTitle, 0) == 0 &&
               samePixels(graphics::Image::withContentsOfFile(controls.substr(artistAndTitle.size())), art);
    })) << controls;

    // The same title again, from another artist: nothing moves, nothing is looked up.
    auto song = screen->songLabel.lock();
    // Taken before the song changes and kept alive, so that each animation found afterwards can be
    // looked up among these objects.
    const auto animationsBefore = animationsOf(*song->layer());
    const std::string buttonText = nowPlayingButtonText();
    changeSong(std::string("Somebody Else - ") + kTitle);
    // The track's artist changes although no label does, which makes it the one sign that the new
    // title has arrived. Checking the labels earlier would prove nothing.
    ASSERT_TRUE(runUntil([&] { return screen->track->artist == "Somebody Else"; }));
    drainMainQueue();
    EXPECT_EQ(textOf(screen->artistLabel), kArtist);
    EXPECT_EQ(songLabel(*screen), kTitle);
    const auto animationsAfter = animationsOf(*song->layer());
    // Counts the animations that were not there before. One that merely ended in the meantime does
    // not count, so the check does not depend on how long the label's animation runs.
    EXPECT_EQ(std::count_if(animationsAfter.begin(), animationsAfter.end(),
                            [&](const auto& running) {
                                return std::find(animationsBefore.begin(), animationsBefore.end(), running) ==
                                       animationsBefore.end();
                            }),
              0)
        << "the label's animation started again";
    EXPECT_EQ(nowPlayingButtonText(), buttonText);
    EXPECT_EQ(services_->lookups().size(), 2u);

    // The media controls pause and resume the player.
    EXPECT_EQ(playerctl({"status"}), "Playing");
    // The exit code tells only that playerctl could send the command. Its effect comes through the
    // main run loop, which is why the next line waits for it.
    EXPECT_EQ(SessionBusFixture::playerctl({"pause"}).exitCode, 0);
    EXPECT_TRUE(runUntil([&] { return songLabel(*screen) == "Station Paused..."; }));
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Paused);
    EXPECT_FALSE(screen->track->isPlaying);
    // The player's own state was checked just above; what the desktop is told is asked from
    // another process and may follow a little later.
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Paused"; }));

    EXPECT_EQ(SessionBusFixture::playerctl({"play"}).exitCode, 0);
    // The stream opens afresh (live, not where it paused): the loading text shows until audio plays.
    EXPECT_TRUE(runUntil([&] { return player->playbackState() == media::PlaybackState::Playing; }));
    EXPECT_TRUE(runUntil([&] { return songLabel(*screen) == kTitle; })) << songLabel(*screen);
    EXPECT_TRUE(screen->track->isPlaying);
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Playing"; }));

    // The key goes to the service, never to the console, where the lookup's address is shown.
    EXPECT_THAT(log_->lines(), ::testing::Contains(HasSubstr(kEncodedArtist)));
    // The check above found the lookup's address in the log, so these lines do include the place
    // where the key could have appeared.
    for (const auto& line : log_->lines())
        EXPECT_THAT(line, ::testing::Not(HasSubstr(std::string(Configuration::metadataServiceAPIKey))));
}

// Plays the good station first, so that the player holds an address, a load state and perhaps a
// song title, each of which the broken station has to clear.
TEST_F(PlaybackEndToEnd, AStationWhoseStreamIsNoAddressPlaysNothingAndBreaksNothing) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    auto playing = open(LoopbackWebServices::kTestRadio);
    ASSERT_TRUE(playing);
    const auto player = playing->radioPlayer();
    ASSERT_TRUE(runUntil([&] { return (player->loadState() & media::LoadState::PlaythroughOK) != 0; }));
    backToTheList();

    auto broken = open(LoopbackWebServices::kBrokenRadio);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->title(), LoopbackWebServices::kBrokenRadio);
    // The loading text stays, since there is no stream that could replace it.
    EXPECT_EQ(songLabel(*broken), "Lade...");
    EXPECT_FALSE(player->contentURL());
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Stopped);
    // Its logo still arrives: the screen goes on working.
    ASSERT_TRUE(
        runUntil([&] { return samePixels(broken->albumImageView.lock()->image(), services_->logo()); }));
    // Checked after the logo has come in, by which time anything late from the first stream has
    // had a chance to show. The first station's title must be gone as well.
    EXPECT_EQ(player->loadState(), media::LoadState::Unknown);
    EXPECT_TRUE(player->timedMetadata().empty());

    backToTheList();
    EXPECT_EQ(stations_->stations.size(), 2u);
}

TEST_F(PlaybackEndToEnd, TheDesktopsControlsActOnTheStreamWhateverScreenShows) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    auto screen = open(LoopbackWebServices::kTestRadio);
    ASSERT_TRUE(screen);
    const auto player = screen->radioPlayer();
    ASSERT_TRUE(runUntil([&] { return (player->loadState() & media::LoadState::PlaythroughOK) != 0; }));
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kWarmUpTitle; }));

    // The toggle most media keys send resolves from what the stream does.
    EXPECT_EQ(SessionBusFixture::playerctl({"play-pause"}).exitCode, 0);
    // The player starts out playing, so the toggle has to pause it; sent again from the paused
    // state, the same command has to start it.
    EXPECT_TRUE(runUntil([&] { return player->playbackState() == media::PlaybackState::Paused; }));
    EXPECT_EQ(songLabel(*screen), "Station Paused...");
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Paused"; }));
    EXPECT_EQ(SessionBusFixture::playerctl({"play-pause"}).exitCode, 0);
    EXPECT_TRUE(runUntil([&] { return player->playbackState() == media::PlaybackState::Playing; }));
    EXPECT_TRUE(runUntil([&] { return songLabel(*screen) == kWarmUpTitle; })) << songLabel(*screen);
    EXPECT_TRUE(screen->track->isPlaying);

    // Back on the list the stream still obeys, and the list's bars follow.
    backToTheList();
    ASSERT_TRUE(listBarsAnimate()) << "the list shows a playing station with still bars";
    // The rows build on each other: the stream plays before the first one, and each row starts
    // from the state the row above left. That is why the same play-pause command is expected to
    // pause once and to resume the next time.
    const struct {
        const char* command;
        media::PlaybackState state;
        const char* status;
        bool barsAnimate;
    } requests[] = {
        {"pause", media::PlaybackState::Paused, "Paused", false},
        {"play", media::PlaybackState::Playing, "Playing", true},
        {"play-pause", media::PlaybackState::Paused, "Paused", false},
        {"play-pause", media::PlaybackState::Playing, "Playing", true},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.command);
        EXPECT_EQ(SessionBusFixture::playerctl({request.command}).exitCode, 0);
        // Checks the player first, then the list inside the process, then what another process
        // sees, so a failure shows how far the command got.
        EXPECT_TRUE(runUntil([&] { return player->playbackState() == request.state; }));
        EXPECT_TRUE(runUntil([&] { return listBarsAnimate() == request.barsAnimate; }));
        EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == request.status; }));
    }

    // A song change while the list shows: its text, one lookup, and the media controls follow.
    const std::size_t lookupsBefore = services_->lookups().size();
    changeSong(std::string(kArtist) + " - " + kTitle);
    const std::string expectedText =
        std::string(LoopbackWebServices::kTestRadio) + ": " + kTitle + " - " + kArtist + "...";
    ASSERT_TRUE(runUntil([&] { return nowPlayingButtonText() == expectedText; })) << nowPlayingButtonText();
    std::string controls;
    EXPECT_TRUE(pollUntil([&] {
        controls = mediaControlsMetadata();
        return controls.rfind(std::string(kArtist) + "|" + kTitle + "|", 0) == 0;
    })) << controls;
    ASSERT_TRUE(pollUntil([&] { return services_->lookups().size() == lookupsBefore + 1; }));

    // Opened again, the screen shows the song that plays; the next song is looked up once, not once
    // per screen that was ever opened.
    screen = reopen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(songLabel(*screen), kTitle);
    EXPECT_EQ(textOf(screen->artistLabel), kArtist);
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Playing);
    // Its volume slider shows the player's volume and follows the media controls' volume.
    auto volume = screen->slider.lock();
    ASSERT_TRUE(volume);
    EXPECT_FLOAT_EQ(volume->value(), player->volume());
    EXPECT_EQ(SessionBusFixture::playerctl({"volume", "0.25"}).exitCode, 0);
    // 0.25 is a power of two and exact in a float, so plain equality works; most decimal volumes
    // would need a tolerance.
    EXPECT_TRUE(runUntil([&] { return volume->value() == 0.25f; })) << volume->value();
    changeSong("Second Visit - Another Tone");
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == "Another Tone"; }));
    drainMainQueue();
    // Reaching the right count is not enough, as one lookup too many might arrive just after it.
    // The half second that follows gives such a lookup time to show before the count is compared
    // again.
    EXPECT_TRUE(pollUntil([&] { return services_->lookups().size() == lookupsBefore + 2; }));
    dispatch::RunLoop::main().runFor(0.5);
    EXPECT_EQ(services_->lookups().size(), lookupsBefore + 2);

    // Stop stops the stream and says so.
    EXPECT_EQ(SessionBusFixture::playerctl({"stop"}).exitCode, 0);
    EXPECT_TRUE(runUntil([&] { return player->playbackState() == media::PlaybackState::Stopped; }));
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Stopped"; }));
}

TEST_F(PlaybackEndToEnd, AnAnswerForASongNoLongerPlayingChangesNothing) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    auto screen = open(LoopbackWebServices::kTestRadio);
    ASSERT_TRUE(screen);
    auto album = screen->albumImageView.lock();
    ASSERT_TRUE(album);
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kWarmUpTitle; }));
    // The first song's lookup must be in before the hold below is set, since lookups are numbered
    // as they arrive and Burst 1 has to become number 2.
    ASSERT_TRUE(pollUntil([&] { return services_->lookups().size() == 1; }));

    // The earlier song's answer comes last.
    services_->holdLookup(2);
    changeSong("Burst Band - Burst 1");
    // Burst 1 must be asked for before Burst 2 is announced. Otherwise Burst 2 could take number 2
    // and be the one held.
    ASSERT_TRUE(pollUntil([&] { return services_->lookups().size() == 2; }));
    // Tabs and line breaks in a stream title are not shown; the title still splits at " - ".
    changeSong("Burst Band\t - Burst 2\r\n");
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == "Burst 2"; })) << songLabel(*screen);
    EXPECT_EQ(textOf(screen->artistLabel), "Burst Band");
    // Lookup 3 is not held, so its answer overtakes number 2, which still waits in the server.
    const auto current = LoopbackWebServices::albumArt(3);
    ASSERT_TRUE(runUntil([&] { return samePixels(album->image(), current); }));
    const std::string artistAndTitle = "Burst Band|Burst 2|file://";
    std::string controls;
    // Leaves the last line read in controls, so that a failing assertion can print what the
    // desktop was shown.
    auto controlsShow = [&](const graphics::ImagePtr& art) {
        controls = mediaControlsMetadata();
        return controls.rfind(artistAndTitle, 0) == 0 &&
               samePixels(graphics::Image::withContentsOfFile(controls.substr(artistAndTitle.size())), art);
    };
    ASSERT_TRUE(pollUntil([&] { return controlsShow(current); })) << controls;

    services_->releaseLookup(2);
    // The third answer is number 2, after 1 and 3. The count rises before the app has read the
    // answer, so the second of run loop after it gives the app time to fetch the late cover and
    // misuse it.
    ASSERT_TRUE(pollUntil([&] { return services_->answeredLookups() == 3; }));
    dispatch::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(samePixels(album->image(), current)) << "the late answer's art replaced the song's";
    EXPECT_TRUE(samePixels(screen->track->artworkImage, current));
    EXPECT_TRUE(stations_->currentTrack && samePixels(stations_->currentTrack->artworkImage, current));
    EXPECT_TRUE(controlsShow(current)) << controls;

    // A late answer for the station left behind does not reach the next station's screen.
    services_->holdLookup(4);
    changeSong("Late Band - Late Song");
    ASSERT_TRUE(pollUntil([&] { return services_->lookups().size() == 4; }));
    backToTheList();
    auto broken = open(LoopbackWebServices::kBrokenRadio);
    ASSERT_TRUE(broken);
    auto brokenAlbum = broken->albumImageView.lock();
    // The logo must be showing before the late answer is let go, otherwise the comparison below
    // could not tell a picture that stayed from one that had not come yet.
    ASSERT_TRUE(runUntil([&] { return samePixels(brokenAlbum->image(), services_->logo()); }));
    services_->releaseLookup(4);
    ASSERT_TRUE(pollUntil([&] { return services_->answeredLookups() == 4; }));
    dispatch::RunLoop::main().runFor(1.0);
    const auto late = LoopbackWebServices::albumArt(4);
    EXPECT_TRUE(samePixels(brokenAlbum->image(), services_->logo()));
    // Passes too when the list has no current track; only a track carrying the late cover is
    // wrong.
    EXPECT_FALSE(stations_->currentTrack && samePixels(stations_->currentTrack->artworkImage, late));
    controls = mediaControlsMetadata();
    const auto artAddress = controls.find("file://");
    EXPECT_FALSE(artAddress != std::string::npos &&
                 samePixels(graphics::Image::withContentsOfFile(controls.substr(artAddress + 7)), late))
        << controls;
    // Still four: opening a station without a stream asks for no art.
    EXPECT_EQ(services_->lookups().size(), 4u);
}

/// Stations whose streams misbehave, on a loopback stream server that can fail on request, and one on an
/// HTTPS server whose certificate authority nobody trusts. The player waits briefly, so that nothing here
/// takes a minute.
class StreamRoadsEndToEnd : public PlaybackEndToEnd {
protected:
    static constexpr const char* kGoneRadio = "Gone Radio";
    static constexpr const char* kPageRadio = "Page Radio";
    static constexpr const char* kSilentRadio = "Silent Radio";
    static constexpr const char* kRefusedRadio = "Refused Radio";
    static constexpr const char* kUntrustedRadio = "Untrusted Radio";
    static constexpr const char* kFlakyRadio = "Flaky Radio";

    // The stream servers start first, because the base class calls addStations on the way and that
    // needs their addresses. The base SetUp comes last, since it launches the app.
    void SetUp() override {
        // Before the player is made here: it picks its audio output then.
        ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
        std::string error;
        ASSERT_TRUE(streams_.start(&error)) << error;
        // The content does not matter: the connection has to be given up over the certificate,
        // before any of it is read.
        untrusted_.get("/stream\\.mp3", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(64 * 1024, '\0'), "audio/mpeg");
        });
        ASSERT_TRUE(untrusted_.start(&error)) << error;
        // A port found free, on which nothing here listens, so connecting to it is refused at
        // once.
        refusedURL_ = "http://127.0.0.1:" + std::to_string(media_test::freeLoopbackPort()) + "/live.mp3";
        auto player = media::StreamPlayer::shared();
        // The player outlives the fixture, so its timings are kept here and put back in TearDown.
        previousTimings_ = player->timings();
        // The final 2 is the time without data after which the player gives up; it returns below
        // in the message "no audio for 2 s".
        player->setTimings({{0.5, 1, 1, 1}, 2});
        mediaLines_ = std::make_shared<std::vector<std::string>>();
        // The sink holds a share of the list, so a line written late still has somewhere to go.
        media::MediaLog::setSink([lines = mediaLines_](const std::string& line) { lines->push_back(line); });
        PlaybackEndToEnd::SetUp();
    }

    // The base class stops the player before the sink is taken away and the timings go back, so
    // the stream's last moments still run under this fixture's settings.
    void TearDown() override {
        PlaybackEndToEnd::TearDown();
        media::MediaLog::setSink({});
        media::StreamPlayer::shared()->setTimings(previousTimings_);
        untrusted_.stop();
    }

    // Called from the base SetUp. Five of these stations fail, each in its own way; the last one
    // plays until the server is told to go away.
    void addStations(LoopbackWebServices& services) override {
        using Server = media_test::LoopbackStreamServer;
        services.addStation(kGoneRadio, streams_.url(Server::kNotFoundPath));
        services.addStation(kPageRadio, streams_.url(Server::kPagePath));
        services.addStation(kSilentRadio, streams_.url(Server::kSilentPath));
        services.addStation(kRefusedRadio, refusedURL_);
        services.addStation(kUntrustedRadio, untrusted_.url("/stream.mp3"));
        services.addStation(kFlakyRadio, streams_.url(Server::kStreamPath));
    }

    static bool barsAnimate(const NowPlayingViewController& screen) {
        return screen.nowPlayingImageView && screen.nowPlayingImageView->isAnimating();
    }

    // A button that is gone counts as not enabled.
    static bool enabled(const std::weak_ptr<ui::Button>& outlet) {
        auto button = outlet.lock();
        return button && button->isEnabled();
    }

    media_test::LoopbackStreamServer streams_;
    test_support::HttpsTestServer untrusted_;
    std::string refusedURL_;
    media::StreamTimings previousTimings_;
    std::shared_ptr<std::vector<std::string>> mediaLines_;
};

TEST_F(StreamRoadsEndToEnd, AStationThatCannotPlayShowsItStoppedWithPlayToTryAgain) {
    using Server = media_test::LoopbackStreamServer;
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    // The address is repeated from addStations because the log line must name it, and the reason
    // must match word for word.
    const struct {
        const char* station;
        std::string address;
        std::string reason;
    } cases[] = {
        {kGoneRadio, streams_.url(Server::kNotFoundPath), "server answered 404 Not Found"},
        {kPageRadio, streams_.url(Server::kPagePath), "not an audio stream"},
        {kSilentRadio, streams_.url(Server::kSilentPath), "no audio for 2 s"},
        {kRefusedRadio, refusedURL_, "connection refused"},
        {kUntrustedRadio, untrusted_.url("/stream.mp3"), "server certificate not trusted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        // Emptied for each station, so that the list can be compared as a whole with the single
        // line expected.
        mediaLines_->clear();
        auto screen = open(c.station);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == "Station Unavailable..."; }))
            << songLabel(*screen);
        EXPECT_EQ(textOf(screen->artistLabel), c.station);
        EXPECT_TRUE(enabled(screen->playButton));
        EXPECT_FALSE(enabled(screen->pauseButton));
        EXPECT_FALSE(barsAnimate(*screen));
        EXPECT_FALSE(screen->track->isPlaying);
        EXPECT_EQ(screen->radioPlayer()->playbackState(), media::PlaybackState::Stopped);
        EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Stopped"; })) << playerctl({"status"});
        // Gives a second, unwanted line time to appear; the comparison after it demands exactly
        // one.
        dispatch::RunLoop::main().runFor(0.3);
        EXPECT_EQ(*mediaLines_,
                  std::vector<std::string>{"Stream " + c.address + " could not be played: " + c.reason});

        // Play tries again, and says so again.
        screen->playPressed();
        // Checked without running the loop first: the button has to go off within the press
        // itself.
        EXPECT_FALSE(enabled(screen->playButton));
        // The label may still show the text of the first failure, so the second log line is what
        // proves that another attempt was made and ended.
        EXPECT_TRUE(runUntil([&] { return mediaLines_->size() == 2; }));
        EXPECT_TRUE(runUntil([&] { return songLabel(*screen) == "Station Unavailable..."; }))
            << songLabel(*screen);
        EXPECT_TRUE(enabled(screen->playButton));

        // The list must be on top again before the next station is opened.
        backToTheList();
        EXPECT_FALSE(listBarsAnimate());
        EXPECT_FALSE(stations_->currentTrack && stations_->currentTrack->isPlaying);
        EXPECT_EQ(nowPlayingButtonText(), std::string(c.station) + " - Station Unavailable...");
    }
}

TEST_F(StreamRoadsEndToEnd, AStreamThatDropsComesBackByItselfAndOnlyThenShowsAsPlaying) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    auto screen = open(kFlakyRadio);
    ASSERT_TRUE(screen);
    const auto player = screen->radioPlayer();
    // The stream names no song: the station stands for it once audio plays.
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kFlakyRadio; }))
        << songLabel(*screen) << ": " << ::testing::PrintToString(*mediaLines_);
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Playing);
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Playing"; }));
    // Pressed while the stream already plays, which has to leave the bars moving.
    screen->playPressed();
    ASSERT_TRUE(barsAnimate(*screen));
    // Kept so that a new request can be told from the one that is already open.
    const int requests = streams_.streamRequests();

    // The server goes away for a few seconds: the screen says it is loading, the desktop that nothing
    // plays.
    streams_.goAway();
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == "Lade..."; })) << songLabel(*screen);
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Stopped"; })) << playerctl({"status"});
    EXPECT_FALSE(enabled(screen->playButton));
    // Time for attempts to reopen the stream while the server is away; none of them may change the
    // text.
    dispatch::RunLoop::main().runFor(1.5);
    EXPECT_EQ(songLabel(*screen), "Lade...");
    std::string error;
    ASSERT_TRUE(streams_.comeBack(&error)) << error;
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kFlakyRadio; })) << songLabel(*screen);
    // Only more than before, since the number of attempts depends on timing.
    EXPECT_GT(streams_.streamRequests(), requests);
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Playing"; }));
    EXPECT_TRUE(barsAnimate(*screen));
    // One line for the whole interruption before the reopening, however many attempts it took.
    ASSERT_EQ(mediaLines_->size(), 2u);
    EXPECT_EQ(mediaLines_->back(),
              "Stream " + streams_.url(media_test::LoopbackStreamServer::kStreamPath) + " reopened");

    // Gone for good: after the back-off the station shows as unavailable, and the list agrees.
    streams_.goAway();
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == "Lade..."; }));
    // More than the usual ten seconds, as the player first goes through its attempts.
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == "Station Unavailable..."; }, 15))
        << songLabel(*screen);
    EXPECT_TRUE(enabled(screen->playButton));
    EXPECT_FALSE(barsAnimate(*screen));
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Stopped"; }));
    EXPECT_EQ(mediaLines_->back(), "Stream " + streams_.url(media_test::LoopbackStreamServer::kStreamPath) +
                                       " could not be reopened: connection refused");
    backToTheList();
    EXPECT_FALSE(listBarsAnimate());
    EXPECT_EQ(nowPlayingButtonText(), std::string(kFlakyRadio) + " - Station Unavailable...");
}

TEST_F(StreamRoadsEndToEnd, PlayAfterALongPauseIsLiveAndNothingIsDownloadedMeanwhile) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    auto screen = open(kFlakyRadio);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return screen->radioPlayer()->status() == media::StreamStatus::Playing; }));
    const int requests = streams_.streamRequests();

    EXPECT_EQ(SessionBusFixture::playerctl({"pause"}).exitCode, 0);
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == "Station Paused..."; }));
    // The server sees the connection close, so a pause ends the download and does not just silence
    // it.
    EXPECT_TRUE(pollUntil([&] { return streams_.openStreams() == 0; })) << "the download goes on";
    // Longer than the player waits for data: a pause is no stall.
    dispatch::RunLoop::main().runFor(3);
    EXPECT_EQ(songLabel(*screen), "Station Paused...");
    // No request came in during the pause, so the player did not reopen the stream behind the
    // paused screen.
    EXPECT_EQ(streams_.streamRequests(), requests);
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Paused"; }));

    EXPECT_EQ(SessionBusFixture::playerctl({"play"}).exitCode, 0);
    ASSERT_TRUE(runUntil([&] { return screen->radioPlayer()->status() == media::StreamStatus::Playing; }));
    // Exactly one new request, which means the audio comes from a fresh connection.
    EXPECT_EQ(streams_.streamRequests(), requests + 1) << "resumed from old audio, not live";
    EXPECT_TRUE(runUntil([&] { return songLabel(*screen) == kFlakyRadio; })) << songLabel(*screen);
    EXPECT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Playing"; }));
    // A pause and a resume are not worth a line. The first line is read only if the check fails,
    // and then there is one.
    EXPECT_TRUE(mediaLines_->empty()) << mediaLines_->front();
}

// Returns the first line of the reply without its leading blanks, keeping dbus-send's spacing
// inside it, as in "variant       boolean true". A reply without text gives an empty string, and
// one without a line break is taken to its end.
std::string rootProperty(const std::string& name) {
    const auto reply = media_test::runCommand(
        {"dbus-send", "--session", "--print-reply=literal", "--dest=org.mpris.MediaPlayer2.zemo_wave",
         "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2",
         "string:" + name},
        5);
    const auto start = reply.output.find_first_not_of(" \n");
    return start == std::string::npos ? ""
                                      : reply.output.substr(start, reply.output.find('\n', start) - start);
}

TEST_F(PlaybackEndToEnd, ASecondLaunchRaisesTheFirstPlayerAndQuitEndsIt) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    // Without a window (as here) there is nothing to raise; quitting works all the same.
    EXPECT_EQ(rootProperty("CanRaise"), "variant       boolean false");
    EXPECT_EQ(rootProperty("CanQuit"), "variant       boolean true");

    bool raised = false;
    media::RemoteCommandCenter::sharedCommandCenter().setRaiseHandler([&] { raised = true; });
    std::optional<media_test::CommandResult> second;
    // The second program waits for an answer from this process, and runCommand blocks until it
    // exits. It therefore gets a thread of its own, while this thread runs the loop that has to
    // answer.
    std::thread launch([&] { second = media_test::runCommand({ZEMO_PLAYER_PROGRAM}, 20); });
    const bool raisedInTime = runUntil([&] { return raised; }, 20);
    // The result is written by the other thread, so it may be read only after the join.
    launch.join();
    EXPECT_TRUE(raisedInTime) << "the first player's window was not asked to come forward";
    ASSERT_TRUE(second);
    EXPECT_EQ(second->exitCode, 0);
    EXPECT_EQ(second->output, "ZEMO Wave is already running: its window has been brought to the front.\n");
    // The handler refers to a local variable, so it is taken out before that variable ends.
    media::RemoteCommandCenter::sharedCommandCenter().setRaiseHandler({});

    // Quit takes the road of the window's close button: the main run loop ends.
    std::string error;
    // Started without waiting for it to finish, because the reply can depend on the run loop that
    // starts further down.
    auto quit = media_test::SpawnedProcess::start({"dbus-send", "--session", "--print-reply",
                                                   "--dest=org.mpris.MediaPlayer2.zemo_wave",
                                                   "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Quit"},
                                                  "", &error);
    ASSERT_TRUE(quit) << error;
    bool watchdogFired = false;
    // If Quit has no effect, this ends the loop after ten seconds and the test fails instead of
    // hanging.
    dispatch::mainQueue()->after(10, [&] {
        watchdogFired = true;
        dispatch::RunLoop::main().stop();
    });
    dispatch::RunLoop::main().run();
    EXPECT_FALSE(watchdogFired) << "Quit did not end the run loop";
}

TEST_F(PlaybackEndToEnd, ASecondLaunchWithoutASessionBusRaisesTheFirstPlayerThroughItsLock) {
    std::string runtime = (std::filesystem::temp_directory_path() / "zemo-runtime-XXXXXX").string();
    ASSERT_NE(::mkdtemp(runtime.data()), nullptr);
    // This process is the first player: it holds the lock in the runtime folder, as the program does.
    bool raised = false;
    services::InstanceLock first(runtime);
    // The handler given to claim stands in for raising the window; it is called when the second
    // launch finds the lock taken.
    ASSERT_EQ(first.claim([&] { raised = true; }), services::InstanceLock::Claim::Taken);

    std::optional<media_test::CommandResult> second;
    std::thread launch([&] {
        // env changes the variables for the child alone. Its bus address names a socket that does
        // not exist, so the way over the bus is closed, and the runtime folder leads it to the
        // lock held here.
        second = media_test::runCommand({"env", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zemo-no-bus",
                                         "XDG_RUNTIME_DIR=" + runtime, ZEMO_PLAYER_PROGRAM},
                                        20);
    });
    const bool raisedInTime = runUntil([&] { return raised; }, 20);
    launch.join();
    std::filesystem::remove_all(runtime);
    EXPECT_TRUE(raisedInTime) << "the first player's window was not asked to come forward";
    ASSERT_TRUE(second);
    EXPECT_EQ(second->exitCode, 0);
    EXPECT_EQ(second->output, "ZEMO Wave is already running: its window has been brought to the front.\n");
}

TEST_F(PlaybackEndToEnd, AHugeAlbumImageNeverFreezesTheWindowAndReachesTheMediaControlsSmall) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    auto screen = open(LoopbackWebServices::kTestRadio);
    ASSERT_TRUE(screen);
    auto album = screen->albumImageView.lock();
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kWarmUpTitle; }));
    // Makes certain that the huge cover belongs to the next song, which will be lookup 2.
    ASSERT_TRUE(pollUntil([&] { return services_->lookups().size() == 1; }));

    // The main loop's longest pause while the picture arrives and goes to the media controls.
    services_->serveHugeArtFor(2);
    double longestPause = 0;
    auto last = std::chrono::steady_clock::now();
    // Queues itself again every 10 ms and records the longest gap between two runs. While the main
    // thread is busy elsewhere no run can happen, so a block of 300 ms shows as a gap of at least
    // that length.
    std::function<void()> tick = [&] {
        const auto now = std::chrono::steady_clock::now();
        longestPause = std::max(longestPause, std::chrono::duration<double>(now - last).count());
        last = now;
        dispatch::mainQueue()->after(0.01, tick);
    };
    tick();
    changeSong("Huge Band - Huge Cover");
    const auto huge = LoopbackWebServices::hugeAlbumArt();
    // The width alone identifies the picture, as every other one here is a few pixels wide, and it
    // spares comparing 33 million pixels on each pass.
    ASSERT_TRUE(
        runUntil([&] { return album->image() && album->image()->pixelWidth() == huge->pixelWidth(); }, 30));
    const std::string artistAndTitle = "Huge Band|Huge Cover|file://";
    std::string controls;
    graphics::ImagePtr shown;
    EXPECT_TRUE(pollUntil(
        [&] {
            controls = mediaControlsMetadata();
            shown = controls.rfind(artistAndTitle, 0) == 0
                        ? graphics::Image::withContentsOfFile(controls.substr(artistAndTitle.size()))
                        : nullptr;
            return shown != nullptr;
        },
        30))
        << controls;
    // Ends the chain: the copy still queued would next queue this empty function.
    tick = [] {};
    ASSERT_TRUE(shown);
    // The original is 8 times as wide as it is high, so the longer side comes down to the limit
    // and the height to an eighth of it.
    EXPECT_EQ(shown->pixelWidth(), media::NowPlayingInfoCenter::kArtworkMaxSide);
    EXPECT_EQ(shown->pixelHeight(), media::NowPlayingInfoCenter::kArtworkMaxSide / 8);
    // Taken from the bottom row, far from the differently coloured first row, which shrinking may
    // blend with its neighbours.
    EXPECT_EQ(shown->pixelAt(0, shown->pixelHeight() - 1), 0xFF3060C0u) << "the picture itself, shrunk";
    // Today's frames take 16 ms; a stall of seconds is what this guards against, with room for slow
    // (sanitizer) builds.
    EXPECT_LT(longestPause, 0.5);

    // Only the files in use stay; none is left once the player has gone.
    const std::string folder = folder_ + "/XDG_CACHE_HOME/zemo-wave/artwork";
    // At most two files may be there at this point. The iterator throws if the folder does not
    // exist, so the test also fails when the art went somewhere else.
    EXPECT_LE(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

TEST_F(PlaybackEndToEnd, TheMediaControlsRegisterAgainWhenTheSessionBusComesBack) {
    ASSERT_TRUE(listHasLoaded()) << "the catalogue never arrived";
    auto screen = open(LoopbackWebServices::kTestRadio);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return songLabel(*screen) == kWarmUpTitle; }));
    // The player must be known on the old bus first; otherwise the later check could pass on a
    // first registration and say nothing about a second one.
    ASSERT_TRUE(pollUntil([&] { return playerctl({"status"}) == "Playing"; }));

    std::string error;
    ASSERT_TRUE(bus_.restart(&error)) << error;
    std::string controls;
    // The new bus knows nothing of the old one's names, so an answer here means that the app
    // connected and registered once more, with the song it was already playing. The art field is
    // left open.
    EXPECT_TRUE(pollUntil([&] {
        controls = mediaControlsMetadata();
        return controls.rfind(std::string("Warm Up|") + kWarmUpTitle + "|", 0) == 0;
    })) << "not back on the new bus: "
        << controls;
    EXPECT_EQ(playerctl({"status"}), "Playing");
    // And it obeys there.
    EXPECT_EQ(SessionBusFixture::playerctl({"pause"}).exitCode, 0);
    EXPECT_TRUE(
        runUntil([&] { return screen->radioPlayer()->playbackState() == media::PlaybackState::Paused; }));
}

} // namespace
