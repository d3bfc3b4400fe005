#pragma once

#include "animation/MotionImageView.h"
#include "animation/MotionLabel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/StreamPlayer.h"
#include "platform/net/URLSessionTask.h"
#include "platform/ui/application/Responder.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "radio/model/RadioStation.h"
#include "radio/model/Track.h"
#include "radio/screens/NowPlayingViewControllerDelegate.h"
#include "styled/LayoutConstraint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

/// Where the album-art lookup goes: the build settings, unless a test points it elsewhere.
struct AlbumArtServices {
    bool useMetadataService;
    std::string metadataServiceBaseURL;
    std::string storeSearchBaseURL;
    std::string metadataServiceAPIKey;
};

/// The screen that plays one station: artist and title, album art, play and pause, volume and the bars
/// in the navigation bar. It reports to its delegate, the station list.
class NowPlayingViewController : public ui::ViewController {
public:
    /// Shown in place of the song when the station's stream cannot be played.
    static constexpr const char* kUnavailableText = "Station Unavailable...";

    /// Every field at its initial value, the shared stream player in radioPlayer.
    NowPlayingViewController();
    ~NowPlayingViewController() override;

    // Outlets, connected by the storyboard.
    std::weak_ptr<styled::LayoutConstraint> albumHeightConstraint;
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
    /// The first half of metadataUpdated for one metadata value: splits it into the track, then queues
    /// the second half on the main queue.
    void takeStreamTitle(const foundation::Object& value);
    /// The screen takes the focus, so the media controls' requests reach it.
    bool canBecomeFirstResponder() const override { return true; }

    /// Artist and title of a stream title: split at " - " when it occurs, else at "-"; no trimming.
    static std::pair<std::string, std::string> splitStreamTitle(const std::string& text);
    /// The lookup settings in use (main thread); the build settings at first.
    static const AlbumArtServices& albumArtServices();
    /// Returns the settings it replaces. Only tests change them, to keep lookups on loopback.
    static AlbumArtServices setAlbumArtServices(AlbumArtServices services);
    /// The album-art lookup address for `artist` and `title`; none when a text is not valid UTF-8 or no
    /// address results.
    static std::optional<std::string> albumArtQueryURL(const std::string& artist, const std::string& title,
                                                       const AlbumArtServices& services);
    /// `url` with the value of its api_key parameter left out, for the console.
    static std::string withoutAPIKey(const std::string& url);
    /// The image address a music-metadata response names: the last image entry's "#text", unless it is
    /// a "/noimage/" address.
    static std::optional<std::string> artworkAddressFromMetadataService(const foundation::Data& data);
    /// The image address a store search response names: the first result's "artworkUrl100".
    static std::optional<std::string> artworkAddressFromStoreSearch(const foundation::Data& data);
    /// The lookup's response step: applies the art the response names, or the station's image.
    void albumArtResponseReceived(const foundation::Data& data, const std::string& requestURL,
                                  bool fromMetadataService);
    /// The artwork-arrived step; the image view already shows `image`.
    void artworkArrived(const graphics::ImagePtr& image);
    /// An answer for artwork the screen no longer wants arrived: it changes nothing the user sees.
    void artworkOutdated();

    /// The screen whose station plays: it handles the stream's titles and the media controls' requests
    /// while other screens show, until another now-playing screen loads. None before the first.
    static std::shared_ptr<NowPlayingViewController> playingScreen();

private:
    /// Makes this screen the playing one; the one before stops handling the stream.
    void takeOverTheStream();
    void stopHandlingTheStream();
    bool handlesTheStream() const;
    /// The track, made when a caller reaches it before the view has loaded.
    Track& shownTrack();
    void informDelegateOfToggle();
    void observeNotifications();
    void titleDidChange(const std::string& previousTitle);
    void showStationDescription(bool shown);
    /// Shows what the stream really does: the loading text while it opens or reopens, the title once
    /// audio plays, and after a failure the stopped state, so that Play tries again.
    void streamStatusChanged();
    void setNetworkActivityIndicatorVisible(bool visible);

    const std::shared_ptr<media::StreamPlayer> radioPlayer_;
    foundation::NotificationCenter::Token didBecomeActiveObserver_;
    foundation::NotificationCenter::Token metadataObserver_;
    foundation::NotificationCenter::Token volumeObserver_;
    /// Count the songs and the artwork downloads the screen asked for: an answer for an older one
    /// changes nothing.
    std::uint64_t lookupRequest_ = 0;
    std::uint64_t artworkRequest_ = 0;
    foundation::NotificationCenter::Token streamStatusObserver_;
};
