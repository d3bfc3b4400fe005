#pragma once

#include "animation/MotionImageView.h"
#include "animation/MotionLabel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/StreamPlayer.h"
#include "platform/net/URLSessionTask.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"
#include "radio/model/RadioStation.h"
#include "radio/model/Track.h"
#include "radio/screens/LayoutConstraint.h"
#include "radio/screens/NowPlayingViewControllerDelegate.h"

#include <memory>
#include <optional>
#include <string>

/// The screen that plays one station: artist and title, album art, play and pause, volume and the bars
/// in the navigation bar. It reports to its delegate, the station list.
class NowPlayingViewController : public ui::ViewController {
public:
    /// Every field at its initial value, the shared stream player in radioPlayer.
    NowPlayingViewController();
    ~NowPlayingViewController() override;

    // Outlets, connected by the storyboard.
    std::weak_ptr<LayoutConstraint> albumHeightConstraint;
    std::weak_ptr<animation::MotionImageView> albumImageView;
    std::weak_ptr<ui::Label> artistLabel;
    std::weak_ptr<ui::Button> pauseButton;
    std::weak_ptr<ui::Button> playButton;
    std::weak_ptr<animation::MotionLabel> songLabel;
    std::weak_ptr<ui::Label> stationDescLabel;
    std::weak_ptr<ui::View> volumeParentView;
    std::weak_ptr<ui::Slider> slider;

    /// Set by the station list before the view loads.
    RadioStationPtr currentStation;
    /// The running artwork download.
    std::shared_ptr<net::URLSessionDownloadTask> downloadTask;
    /// Set on screens 480 points high.
    bool iPhone4 = false;
    /// True: start the station when the view loads; false: show the handed-in track again.
    bool newStation = true;
    /// The bars animation in the navigation bar.
    std::shared_ptr<ui::ImageView> nowPlayingImageView;
    const std::shared_ptr<media::StreamPlayer>& radioPlayer() const { return radioPlayer_; }
    std::optional<Track> track;
    /// The system volume slider once found; until then one attached to nothing.
    std::shared_ptr<ui::Slider> mpVolumeSlider;
    foundation::UserDefaults* defaults;
    std::weak_ptr<NowPlayingViewControllerDelegate> delegate;

    void viewDidLoad() override;
    ViewController& viewControllerForPresentingModalView() { return *this; }
    void didBecomeActiveNotificationReceived();
    void setupPlayer();
    void setupVolumeSlider();
    void stationDidChange();
    void playPressed();
    void pausePressed();
    void volumeChanged(const std::shared_ptr<ui::Slider>& sender);
    void optimizeForDeviceSize();
    void updateLabels(const std::string& statusText = "");
    void playButtonEnable(bool enable);
    void createNowPlayingAnimation();
    void startNowPlayingAnimation();
    void resetAlbumArtwork();
    void updateAlbumArtwork();
    void queryAlbumArt();
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;
    void infoButtonPressed(const ui::Sender& sender);
    void updateLockScreen();
    void remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) override;
    void metadataUpdated();

private:
    /// The track, made when a caller reaches it before the view has loaded.
    Track& shownTrack();
    void informDelegateOfToggle();

    const std::shared_ptr<media::StreamPlayer> radioPlayer_;
};
