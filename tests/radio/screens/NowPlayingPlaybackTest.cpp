/*
 * Drives a now-playing screen from the storyboard by calling its handlers directly with stream
 * titles, service responses, remote-control events and images. The checks cover the labels, the
 * track, the delegate calls, the debug lines and the lock-screen info. Services, log sink and
 * logging flag are global, so the fixture replaces them before the screen exists and restores them
 * after it is gone. Part of an update runs later on the main queue, so tests call settle() between
 * an action and the checks that depend on it.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaItemArtwork.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "platform/ui/views/ImageNamed.h"
#include "radio/model/DebugLog.h"
#include "radio/screens/NowPlayingViewController.h"
#include "tests/radio/screens/ScreensTestSupport.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Nothing listens here: lookups started by title changes fail at once and stay on this machine.
constexpr const char* kClosedPort = "https://127.0.0.1:9";
constexpr const char* kAPIKey = "0123456789abcdef0123456789abcdef";

// Turns each callback into one string in a single list, so a test can compare the number and the
// order of calls across all three kinds.
class RecordingDelegate : public NowPlayingViewControllerDelegate {
public:
    void nowPlayingTrackDidChange(Track track) override { calls.push_back("track " + track.title); }
    void nowPlayingArtworkDidChange(Track track) override { calls.push_back("artwork " + track.artworkURL); }
    void nowPlayingPlaybackDidToggle(Track) override { calls.push_back("toggle"); }
    std::vector<std::string> calls;
};

foundation::Data bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

/// A loaded now-playing screen on a station whose stream never answers and whose image is a resource.
class NowPlayingPlayback : public ::testing::Test {
protected:
    // The order counts: the hooks must be in place before the screen is made, and the delegate and
    // station before its view loads.
    void SetUp() override {
        ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
        screens_test::server();
        // The leading true selects the service asked for track info, at the first address; false
        // would select the store search at the second.
        previousServices_ =
            NowPlayingViewController::setAlbumArtServices({true, kClosedPort, kClosedPort, kAPIKey});
        // The sink captures this fixture, so it has to be taken out again before the fixture is
        // destroyed.
        previousSink_ = radio::setDebugLogSink([this](const std::string& line) { lines.push_back(line); });
        previousLogging_ = radio::setDebugLoggingEnabled(true);

        foundation::ErrorPtr error;
        auto storyboard = ui::Storyboard::storyboardWithName("Main", nullptr, &error);
        ASSERT_TRUE(storyboard);
        screen = std::dynamic_pointer_cast<NowPlayingViewController>(
            storyboard->instantiateViewControllerWithIdentifier("NowPlaying", &error));
        ASSERT_TRUE(screen);
        screen->delegate = delegate;
        screen->currentStation = std::make_shared<RadioStation>("Station", screens_test::silentStreamURL(),
                                                                "stationImage", "Desc", "");
        // Loading the view starts the station, which is why the station has to be set by now.
        screen->view();
        settle();
        // Drops the calls made during start-up, so tests see only those they cause themselves.
        delegate->calls.clear();
    }

    void TearDown() override {
        // Blocks still queued get to run while the screen and the hooks exist.
        settle();
        // Released before the hooks are restored, so whatever the screen does at its end still
        // meets the test's sink and services.
        screen.reset();
        radio::setDebugLoggingEnabled(previousLogging_);
        radio::setDebugLogSink(previousSink_);
        NowPlayingViewController::setAlbumArtServices(previousServices_);
    }

    /// Runs what the main queue holds, the second half of a metadata update included.
    static void settle() { dispatch::RunLoop::main().runFor(0.1); }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<NowPlayingViewController> screen;
    std::vector<std::string> lines;

private:
    AlbumArtServices previousServices_{};
    radio::DebugLogSink previousSink_;
    bool previousLogging_ = false;
};

TEST_F(NowPlayingPlayback, AStationStartAsksToPlayAndShowsTheStationImage) {
    ASSERT_TRUE(screen->radioPlayer()->contentURL());
    EXPECT_EQ(screen->radioPlayer()->contentURL()->absoluteString(), screens_test::silentStreamURL());
    EXPECT_EQ(screen->radioPlayer()->movieSourceType(), media::MovieSourceType::Streaming);
    // Until a title arrives, the song label shows a loading text and the artist label the
    // station's name.
    EXPECT_EQ(screen->songLabel.lock()->text(), "Lade...");
    EXPECT_EQ(screen->artistLabel.lock()->text(), "Station");
    EXPECT_EQ(screen->track->artworkURL, "stationImage");
    EXPECT_EQ(screen->albumImageView.lock()->image(), ui::imageNamed("stationImage"));
    // Asking the player to play does not set the flag, whereas a remote Play event does.
    EXPECT_FALSE(screen->track->isPlaying);
    EXPECT_TRUE(screen->isFirstResponder());
}

TEST_F(NowPlayingPlayback, StreamTitlesSplitIntoArtistAndTitle) {
    struct Case {
        const char* text;
        const char* artist;
        const char* title;
    };
    // " - " is looked for first and a bare "-" only if that is missing: "A-B - C" splits into
    // "A-B" and "C", while "Artist -Title" splits at the hyphen and keeps the blank in "Artist ".
    // Parts after the second are dropped. Text without a separator serves as both artist and
    // title. When both parts are empty, the station's description and name stand in; when just one
    // is, it stays empty.
    const Case cases[] = {
        {"Artist - Title", "Artist", "Title"},
        {"A - B - C", "A", "B"},
        {"Artist-Title", "Artist", "Title"},
        {"A-B - C", "A-B", "C"},
        {"Jingle", "Jingle", "Jingle"},
        {"Artist -Title", "Artist ", "Title"},
        {"", "Desc", "Station"},
        {" - ", "Desc", "Station"},
        {"Artist - ", "Artist", ""},
        {" - Title", "", "Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // There is no settle() before the checks: the track has to be changed by the time this
        // returns, and only the screen may follow later.
        screen->takeStreamTitle(foundation::Object(c.text));
        EXPECT_EQ(screen->track->artist, c.artist);
        EXPECT_EQ(screen->track->title, c.title);
    }
}

TEST_F(NowPlayingPlayback, AValueThatIsNoTextIsIgnored) {
    screen->takeStreamTitle(foundation::Object(foundation::Number::withInt(7)));
    settle();
    // Still the empty title from the start; the loading text is only in the label, not in the
    // track.
    EXPECT_EQ(screen->track->title, "");
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(NowPlayingPlayback, ANewTitleUpdatesTheScreenAndARepeatedOneChangesNothing) {
    screen->takeStreamTitle(foundation::Object("Band - Caf\u00e9"));
    settle();
    EXPECT_EQ(screen->artistLabel.lock()->text(), "Band");
    EXPECT_EQ(screen->songLabel.lock()->text(), "Caf\u00e9");
    // The track is reported first, then the artwork, which for a new title is the station's image
    // to begin with.
    EXPECT_THAT(delegate->calls, ElementsAre("track Caf\u00e9", "artwork stationImage"));
    EXPECT_THAT(lines, testing::Contains("METADATA artist: Band | title: Caf\u00e9"));
    const auto& info = media::NowPlayingInfoCenter::defaultCenter().nowPlayingInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(*info->find(media::kMediaItemPropertyArtist)->string(), "Band");
    EXPECT_EQ(*info->find(media::kMediaItemPropertyTitle)->string(), "Caf\u00e9");

    // The same title, once with a combining accent, and from another artist.
    lines.clear();
    delegate->calls.clear();
    // "e" followed by U+0301 is canonically equivalent to U+00E9 but has other bytes, so a byte
    // comparison would take this for a new title.
    screen->takeStreamTitle(foundation::Object("Other - Cafe\u0301"));
    settle();
    screen->takeStreamTitle(foundation::Object("Someone - Caf\u00e9"));
    settle();
    // The title alone decides whether something is new: "Other" and "Someone" came with a known
    // title and are not shown.
    EXPECT_EQ(screen->artistLabel.lock()->text(), "Band");
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_THAT(lines, Not(testing::Contains(HasSubstr("METADATA"))));
}

TEST_F(NowPlayingPlayback, BecomingActiveShowsTheTrackAgain) {
    // Written straight into the track, so the labels stay as they are until the notification makes
    // the screen read it again.
    screen->track->artist = "Band";
    screen->track->title = "Song";
    foundation::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(screens_test::runUntil([&] { return screen->songLabel.lock()->text() == "Song"; }));
    EXPECT_EQ(screen->artistLabel.lock()->text(), "Band");
}

TEST_F(NowPlayingPlayback, RemoteControlsOnlyPlayAndPause) {
    using Subtype = ui::RemoteControlEventSubtype;
    // The station is not playing yet, but the pause is still carried out and reported.
    screen->remoteControlReceivedWithEvent({Subtype::Pause});
    EXPECT_FALSE(screen->track->isPlaying);
    EXPECT_EQ(screen->songLabel.lock()->text(), "Station Paused...");
    for (const auto ignored :
         {Subtype::TogglePlayPause, Subtype::Stop, Subtype::NextTrack, Subtype::PreviousTrack})
        screen->remoteControlReceivedWithEvent({ignored});
    EXPECT_FALSE(screen->track->isPlaying);
    screen->remoteControlReceivedWithEvent({Subtype::Play});
    // A second Play leaves the flag set and is reported once more.
    screen->remoteControlReceivedWithEvent({Subtype::Play});
    EXPECT_TRUE(screen->track->isPlaying);
    EXPECT_FALSE(screen->playButton.lock()->isEnabled());
    // One Pause and two Plays make three calls, so the four ignored events added none.
    EXPECT_THAT(delegate->calls, ElementsAre("toggle", "toggle", "toggle"));
}

struct ResponseCase {
    const char* name;
    // Selects how the JSON is read: true for the "#text" entries of the track's album images,
    // false for "artworkUrl100" in the store's results.
    bool fromMetadataService;
    const char* json;
    /// The artwork text applied; "stationImage" when the station's image came back.
    const char* artworkURL;
};

TEST_F(NowPlayingPlayback, ResponsesApplyTheirArtOrTheStationImage) {
    // Of several images the last one counts. Missing fields, values of the wrong type and text
    // that is not JSON bring back the station's image, but an empty "#text" is taken over as it
    // is. An address containing "noimage" is refused only from the metadata service; the store's
    // "a/noimage/b" is used.
    const ResponseCase cases[] = {
        {"last of several sizes", true,
         R"({"track":{"album":{"image":[{"#text":"small","size":"small"},{"#text":"coverLarge","size":"large"}]}}})",
         "coverLarge"},
        {"empty image list", true, R"({"track":{"album":{"image":[]}}})", "stationImage"},
        {"empty #text", true, R"({"track":{"album":{"image":[{"#text":""}]}}})", ""},
        {"noimage", true, R"({"track":{"album":{"image":[{"#text":"https://x/noimage/a.png"}]}}})",
         "stationImage"},
        {"#text missing", true, R"({"track":{"album":{"image":[{"size":"large"}]}}})", "stationImage"},
        {"#text a number", true, R"({"track":{"album":{"image":[{"#text":3}]}}})", "stationImage"},
        {"image no list", true, R"({"track":{"album":{"image":"cover"}}})", "stationImage"},
        {"no track", true, R"({"error":6,"message":"Track not found"})", "stationImage"},
        {"not JSON", true, "<html>", "stationImage"},
        {"store result", false, R"({"resultCount":1,"results":[{"artworkUrl100":"coverFromStore"}]})",
         "coverFromStore"},
        {"store noimage is art", false, R"({"results":[{"artworkUrl100":"a/noimage/b"}]})", "a/noimage/b"},
        {"store empty results", false, R"({"resultCount":0,"results":[]})", "stationImage"},
        {"store no artworkUrl100", false, R"({"results":[{"trackName":"Song"}]})", "stationImage"},
        {"store results no list", false, R"({"results":{"artworkUrl100":"cover"}})", "stationImage"},
        {"store not JSON", false, "", "stationImage"},
    };
    const auto application = ui::Application::sharedApplication();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Differs from the expected values, so a response that leaves the artwork untouched fails
        // its case.
        screen->track->artworkURL = "previous";
        // Switched on again for each case, so the check below shows that this very response
        // switched it off.
        application->setNetworkActivityIndicatorVisible(true);
        screen->albumArtResponseReceived(bytes(c.json), "https://127.0.0.1:9/", c.fromMetadataService);
        EXPECT_EQ(screen->track->artworkURL, c.artworkURL);
        EXPECT_FALSE(application->isNetworkActivityIndicatorVisible());
    }
}

TEST_F(NowPlayingPlayback, AnEmptyArtworkTextShowsThePlaceholderAndAnHttpAddressIsAName) {
    screen->albumArtResponseReceived(bytes(R"({"track":{"album":{"image":[{"#text":""}]}}})"), "", true);
    // An empty text gives the general placeholder, not the station's image, and does not count as
    // loaded.
    EXPECT_EQ(screen->albumImageView.lock()->image(), ui::imageNamed("albumArt"));
    EXPECT_FALSE(screen->track->artworkLoaded);

    screen->albumArtResponseReceived(bytes(R"({"results":[{"artworkUrl100":"http://127.0.0.1:9/a.jpg"}]})"),
                                     "", false);
    // Without "https" the address is looked up as a resource name. No such image exists, yet the
    // artwork counts as loaded.
    EXPECT_FALSE(screen->albumImageView.lock()->image());
    EXPECT_TRUE(screen->track->artworkLoaded);
    // A single entry for two responses: the placeholder was not reported.
    EXPECT_THAT(delegate->calls, ElementsAre("artwork http://127.0.0.1:9/a.jpg"));
}

TEST_F(NowPlayingPlayback, AnHttpsArtworkAddressStartsADownloadAndKeepsTheIndicatorOn) {
    const auto application = ui::Application::sharedApplication();
    application->setNetworkActivityIndicatorVisible(true);
    screen->albumArtResponseReceived(bytes(R"({"results":[{"artworkUrl100":"https://127.0.0.1:9/a.jpg"}]})"),
                                     "", false);
    EXPECT_TRUE(screen->downloadTask);
    EXPECT_FALSE(screen->track->artworkLoaded);
    // The response leaves the indicator on, as the image is still on its way.
    EXPECT_TRUE(application->isNetworkActivityIndicatorVisible());
    // The application object is shared, so the test clears the state that it leaves behind.
    application->setNetworkActivityIndicatorVisible(false);
}

TEST_F(NowPlayingPlayback, QueryAddressesCarryEachTextAsOneEncodedValue) {
    const std::string artist = "AC/DC & Friends=1+2#?";
    const std::string title = "Caf\u00e9 \u00fc";
    // Each reserved character is escaped, "/" as %2F and "+" as %2B for example; a bare "&" or "#"
    // would end the value early.
    const std::string encodedArtist = "AC%2FDC%20%26%20Friends%3D1%2B2%23%3F";
    // Escaped byte by byte from UTF-8: U+00E9 is C3 A9 and U+00FC is C3 BC.
    const std::string encodedTitle = "Caf%C3%A9%20%C3%BC";

    EXPECT_EQ(NowPlayingViewController::albumArtQueryURL(artist, title, {true, kClosedPort, "", kAPIKey}),
              std::string(kClosedPort) + "/2.0/?method=track.getInfo&api_key=" + kAPIKey +
                  "&artist=" + encodedArtist + "&track=" + encodedTitle + "&format=json");
    // The bare "+" joins the two texts and so differs from a plus sign inside a text, which
    // becomes %2B.
    EXPECT_EQ(NowPlayingViewController::albumArtQueryURL(artist, title, {false, "", kClosedPort, kAPIKey}),
              std::string(kClosedPort) + "/search?term=" + encodedArtist + "+" + encodedTitle +
                  "&entity=song");
    // The byte FF cannot occur in UTF-8, so the artist cannot be encoded and there is no address.
    EXPECT_EQ(NowPlayingViewController::albumArtQueryURL("\xff", title, {false, "", kClosedPort, ""}),
              std::nullopt);
}

TEST_F(NowPlayingPlayback, TheResponseDebugLinesLeaveTheKeyOut) {
    const auto url =
        NowPlayingViewController::albumArtQueryURL("Band", "Song", {true, kClosedPort, "", kAPIKey});
    ASSERT_TRUE(url);
    screen->albumArtResponseReceived(bytes("{}"), *url, true);
    // Matches the complete list. SetUp does not empty `lines`, so this also requires that loading
    // the screen wrote nothing.
    EXPECT_THAT(lines,
                ElementsAre("API SUCCESSFUL RETURN", std::string("url: ") + kClosedPort +
                                                         "/2.0/?method=track.getInfo&api_key=&artist=Band"
                                                         "&track=Song&format=json"));
    // Only the value is removed; the parameter's name and "=" stay.
    EXPECT_EQ(NowPlayingViewController::withoutAPIKey("https://h/?a=1&api_key=secret"),
              "https://h/?a=1&api_key=");
    // The whole parameter name has to match, so one that merely ends in "api_key" keeps its value.
    EXPECT_EQ(NowPlayingViewController::withoutAPIKey("https://h/?my_api_key=1"), "https://h/?my_api_key=1");
}

TEST_F(NowPlayingPlayback, ArrivedArtworkReachesTheLockScreen) {
    screen->track->artist = "Band";
    screen->track->title = "Song";
    screen->track->artworkURL = "https://127.0.0.1:9/a.jpg";
    // An image other than the station's and the placeholder, so the checks cannot pass with one
    // already showing.
    const auto image = ui::imageNamed("slider-ball");
    ASSERT_TRUE(image);
    ui::Application::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    // Called directly, so no download is needed; it does the final steps, from storing the image
    // to updating the lock screen.
    screen->artworkArrived(image);

    EXPECT_EQ(screen->track->artworkImage, image);
    EXPECT_TRUE(screen->track->artworkLoaded);
    // The description gives way once real artwork is shown.
    EXPECT_TRUE(screen->stationDescLabel.lock()->isHidden());
    EXPECT_FALSE(ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible());
    EXPECT_THAT(delegate->calls, ElementsAre("artwork https://127.0.0.1:9/a.jpg"));
    const auto& info = media::NowPlayingInfoCenter::defaultCenter().nowPlayingInfo();
    ASSERT_TRUE(info);
    // Artist, title and artwork, and nothing left over from an earlier update.
    EXPECT_EQ(info->size(), 3u);
    EXPECT_EQ(*info->find(media::kMediaItemPropertyArtist)->string(), "Band");
    EXPECT_EQ(*info->find(media::kMediaItemPropertyTitle)->string(), "Song");
    const auto* artwork = media::MediaItemArtwork::fromObject(*info->find(media::kMediaItemPropertyArtwork));
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->image(), image);

    screen->track->artworkImage = nullptr;
    screen->updateLockScreen();
    // Without an image the key is left out altogether, so the artwork set before does not linger.
    EXPECT_FALSE(media::NowPlayingInfoCenter::defaultCenter().nowPlayingInfo()->contains(
        media::kMediaItemPropertyArtwork));
}

} // namespace
