/*
 * Checks the now-playing screen against the storyboard, the shared stream player and its delegate,
 * along with the small values it builds on. Most screen tests take a controller from the
 * storyboard, set its properties and then load its view, because loading acts on what was handed
 * over. A recording delegate turns callbacks into strings, so one comparison covers both their
 * kind and their order. The stream player is one object for the whole process, so a volume set in
 * one test is still there in the next unless it is put back.
 */
#include "radio/screens/NowPlayingViewController.h"

#include "platform/media/StreamPlayer.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "platform/ui/views/ImageNamed.h"
#include "radio/model/Player.h"
#include "radio/model/Track.h"
#include "radio/screens/AnimationFrames.h"
#include "radio/screens/InfoDetailViewController.h"
#include "tests/radio/screens/ScreensTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using ::testing::ElementsAre;

/// Records what the now-playing screen reports.
class RecordingDelegate : public NowPlayingViewControllerDelegate {
public:
    // Each callback appends one string, so the list keeps the order of arrival. The toggle entry
    // is read from the track passed in, which lets a test check the state reported and not just
    // that a report came.
    void nowPlayingTrackDidChange(Track track) override { calls.push_back("track " + track.title); }
    void nowPlayingArtworkDidChange(Track track) override { calls.push_back("artwork " + track.artworkURL); }
    void nowPlayingPlaybackDidToggle(Track track) override {
        calls.push_back(track.isPlaying ? "toggle playing" : "toggle paused");
    }
    std::vector<std::string> calls;
};

// Gives a controller whose view is not loaded yet, so callers can still set the delegate, track or
// station. It may return null after recording a failure, so callers need ASSERT_TRUE before using
// it.
std::shared_ptr<NowPlayingViewController> nowPlayingFromStoryboard() {
    foundation::ErrorPtr error;
    auto storyboard = ui::Storyboard::storyboardWithName("Main", nullptr, &error);
    // ASSERT_TRUE returns without a value and cannot be used in a function with a result, hence
    // EXPECT_TRUE and a separate return.
    EXPECT_TRUE(storyboard) << (error ? error->localizedDescription() : "");
    if (!storyboard)
        return nullptr;
    // The cast also gives null when the scene exists but has another class; error can then be null
    // too, which the message below allows for.
    auto controller = std::dynamic_pointer_cast<NowPlayingViewController>(
        storyboard->instantiateViewControllerWithIdentifier("NowPlaying", &error));
    EXPECT_TRUE(controller) << (error ? error->localizedDescription() : "");
    return controller;
}

TEST(Track, StartsEmptyWithTheAlbumArtPlaceholder) {
    const Track track;
    EXPECT_EQ(track.title, "");
    EXPECT_EQ(track.artist, "");
    EXPECT_EQ(track.artworkURL, "");
    // Two null images would compare equal on the next line, so the image must be there first.
    ASSERT_TRUE(track.artworkImage);
    EXPECT_EQ(track.artworkImage, ui::imageNamed("albumArt"));
    EXPECT_FALSE(track.artworkLoaded);
    EXPECT_FALSE(track.isPlaying);
}

TEST(Player, EveryUseFromAnyThreadGetsTheOneStreamPlayer) {
    std::shared_ptr<media::StreamPlayer> fromOtherThread;
    // The first requests may come from both threads at once, and both must still end up with the
    // same object.
    std::thread other([&] { fromOtherThread = Player::streamPlayer(); });
    auto fromHere = Player::streamPlayer();
    // The other thread writes fromOtherThread by reference; reading it before the join would be a
    // data race.
    other.join();
    ASSERT_TRUE(fromHere);
    EXPECT_EQ(fromHere, fromOtherThread);
    EXPECT_EQ(Player::streamPlayer(), fromHere);
    // Each line makes a fresh controller that is gone at the end of the statement, so the player
    // must outlive the screens that use it.
    EXPECT_EQ(NowPlayingViewController().radioPlayer(), fromHere);
    EXPECT_EQ(NowPlayingViewController().radioPlayer(), fromHere);
}

TEST(AnimationFrames, BarsGoUpAndDownAgainInSixFrames) {
    const auto frames = AnimationFrames::nowPlayingFrames();
    std::vector<std::string> names;
    for (const auto& frame : frames)
        names.push_back(ui::nameOfImage(frame).value_or("?"));
    // Frame 3 comes once and 0 is not repeated at the end, so a second round goes 3, 2, 1, 0, 1
    // without a frame shown twice in a row.
    EXPECT_THAT(names, ElementsAre("NowPlayingBars-0", "NowPlayingBars-1", "NowPlayingBars-2",
                                   "NowPlayingBars-3", "NowPlayingBars-2", "NowPlayingBars-1"));
}

// Built directly, without a storyboard or a loaded view. The bar image is therefore still missing,
// while the volume slider already exists but sits in no view.
TEST(NowPlayingScreen, StartsWithANewStationAndNothingHandedOver) {
    const NowPlayingViewController screen;
    EXPECT_TRUE(screen.newStation);
    EXPECT_FALSE(screen.iPhone4);
    EXPECT_FALSE(screen.track);
    EXPECT_FALSE(screen.currentStation);
    EXPECT_FALSE(screen.downloadTask);
    EXPECT_FALSE(screen.nowPlayingImageView);
    ASSERT_TRUE(screen.mpVolumeSlider);
    EXPECT_FALSE(screen.mpVolumeSlider->superview());
    EXPECT_EQ(screen.defaults, &foundation::UserDefaults::standardUserDefaults());
    EXPECT_FALSE(screen.delegate.lock());
}

TEST(NowPlayingScreen, TheStoryboardConnectsEveryOutlet) {
    auto screen = nowPlayingFromStoryboard();
    ASSERT_TRUE(screen);
    // A null result means the load reported no error. The outlets are looked at after it, since
    // loading is what fills them.
    ASSERT_EQ(screen->loadViewIfNeeded(), nullptr);
    // Outlets are weak references, so lock() gives null if one was never connected or its view is
    // already gone.
    EXPECT_TRUE(screen->albumHeightConstraint.lock());
    EXPECT_TRUE(screen->albumImageView.lock());
    EXPECT_TRUE(screen->artistLabel.lock());
    EXPECT_TRUE(screen->pauseButton.lock());
    EXPECT_TRUE(screen->playButton.lock());
    EXPECT_TRUE(screen->songLabel.lock());
    EXPECT_TRUE(screen->stationDescLabel.lock());
    ASSERT_TRUE(screen->slider.lock());
    EXPECT_EQ(screen->slider.lock()->superview(), screen->volumeParentView.lock());
    EXPECT_EQ(screen->slider.lock()->thumbImageForState(ui::ControlState::Normal),
              ui::imageNamed("slider-ball"));

    // The bars button of the navigation bar, not animating yet.
    ASSERT_TRUE(screen->nowPlayingImageView);
    EXPECT_EQ(screen->nowPlayingImageView->image(), ui::imageNamed("NowPlayingBars-3"));
    EXPECT_EQ(screen->nowPlayingImageView->animationImages().size(), 6u);
    // Six frames in 0.7 seconds show each one for about 0.117 seconds.
    EXPECT_DOUBLE_EQ(screen->nowPlayingImageView->animationDuration(), 0.7);
    EXPECT_FALSE(screen->nowPlayingImageView->isAnimating());
    auto item = screen->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->customView());
    EXPECT_EQ(item->customView()->frame(), graphics::Rect(0, 0, 40, 40));
    EXPECT_EQ(screen->nowPlayingImageView->superview(), item->customView());
    // The centre of the 40 by 40 holder is at 40 / 2 = 20 on both axes.
    EXPECT_EQ(screen->nowPlayingImageView->center(), graphics::Point(20, 20));
    // A new controller has no track, and none was handed over here, so loading must have created
    // one.
    ASSERT_TRUE(screen->track);
}

TEST(NowPlayingScreen, TheVolumeSliderShowsAndDrivesThePlayersVolume) {
    // Set before the view loads, so the slider has to pick the value up from the player.
    media::StreamPlayer::shared()->setVolume(0.3f);
    auto screen = nowPlayingFromStoryboard();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->loadViewIfNeeded(), nullptr);
    ASSERT_TRUE(screen->slider.lock());
    EXPECT_FLOAT_EQ(screen->slider.lock()->value(), 0.3f) << "the volume the player has at open";
    // A change from elsewhere (the media controls set the player's volume) shows on the slider.
    media::StreamPlayer::shared()->setVolume(0.7f);
    // The run loop is not run in between, so the slider must follow within the setVolume() call
    // itself.
    EXPECT_FLOAT_EQ(screen->slider.lock()->value(), 0.7f);

    ASSERT_TRUE(screen->mpVolumeSlider);
    EXPECT_NE(screen->mpVolumeSlider->description().find("MPVolumeSlider"), std::string::npos)
        << screen->mpVolumeSlider->description();
    EXPECT_EQ(screen->mpVolumeSlider->frame(), screen->volumeParentView.lock()->bounds());

    auto slider = screen->slider.lock();
    ASSERT_TRUE(slider);
    slider->setValue(0.4f);
    // Called by hand in place of the control's event. The player stood at 0.7, so finding 0.4
    // shows that the slider's value got through.
    screen->volumeChanged(slider);
    EXPECT_FLOAT_EQ(media::StreamPlayer::shared()->volume(), 0.4f);
    // Later tests share this player and would otherwise start at 0.4.
    media::StreamPlayer::shared()->setVolume(1);
}

TEST(NowPlayingScreen, PlayAndPauseTellTheDelegate) {
    auto screen = nowPlayingFromStoryboard();
    ASSERT_TRUE(screen);
    // The screen holds its delegate weakly; this local pointer keeps it alive until the calls are
    // compared.
    auto delegate = std::make_shared<RecordingDelegate>();
    screen->delegate = delegate;
    screen->currentStation = std::make_shared<RadioStation>("Station", "", "", "Desc", "");
    screen->view();

    screen->pausePressed();
    // The track has no title or artist yet, so the labels show a status text and the station's
    // name.
    EXPECT_EQ(screen->songLabel.lock()->text(), "Station Paused...");
    EXPECT_EQ(screen->artistLabel.lock()->text(), "Station");
    EXPECT_TRUE(screen->playButton.lock()->isEnabled());
    EXPECT_FALSE(screen->pauseButton.lock()->isEnabled());
    EXPECT_FALSE(screen->nowPlayingImageView->isAnimating());

    // Set before play is pressed, because playPressed() is what brings the track's texts back to
    // the labels.
    screen->track->title = "Song";
    screen->track->artist = "Band";
    screen->playPressed();
    EXPECT_EQ(screen->songLabel.lock()->text(), "Song");
    EXPECT_EQ(screen->artistLabel.lock()->text(), "Band");
    EXPECT_FALSE(screen->playButton.lock()->isEnabled());
    EXPECT_TRUE(screen->pauseButton.lock()->isEnabled());
    EXPECT_TRUE(screen->nowPlayingImageView->isAnimating());
    // Two entries and no more: opening the view with a new station reported no toggle.
    EXPECT_THAT(delegate->calls, ElementsAre("toggle paused", "toggle playing"));
}

TEST(NowPlayingScreen, AResumedPausedTrackPausesAgainAndTellsTheDelegate) {
    auto screen = nowPlayingFromStoryboard();
    ASSERT_TRUE(screen);
    auto delegate = std::make_shared<RecordingDelegate>();
    screen->delegate = delegate;
    Track track;
    track.artworkImage = ui::imageNamed("stationImage");
    screen->track = track;
    // With newStation false, loading the view takes up the given track. Its isPlaying is false by
    // default, so the screen pauses at once and reports that without a button press.
    screen->newStation = false;
    screen->view();
    EXPECT_EQ(screen->albumImageView.lock()->image(), ui::imageNamed("stationImage"));
    EXPECT_THAT(delegate->calls, ElementsAre("toggle paused"));
}

TEST(NowPlayingScreen, TheDetailSegueHandsTheStationOver) {
    auto app = screens_test::launch();
    app.table->delegate()->didSelectRowAtIndexPath(*app.table, ui::IndexPath{0, 2});
    // The push may finish later than the call, so the stack is awaited before its top is read.
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 2));
    auto screen = std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController());
    ASSERT_TRUE(screen);
    // Sent by selector name, as a storyboard connection would do; null means that no error came
    // back.
    ASSERT_EQ(foundation::ClassRegistry::shared().perform(*screen, "infoButtonPressed:", nullptr), nullptr);
    ASSERT_TRUE(screens_test::waitForStackDepth(*app.navigation, 3));
    auto detail = std::dynamic_pointer_cast<InfoDetailViewController>(app.navigation->topViewController());
    ASSERT_TRUE(detail);
    // Row 2 of section 0 was selected, so the station at index 2 must have passed through both
    // screens.
    EXPECT_EQ(detail->currentStation, app.stations->stations.at(2));
}

} // namespace
