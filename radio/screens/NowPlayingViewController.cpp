/*
 * Plays a station's stream and keeps labels, album art, lock screen and delegate in step with it.
 * Stream titles enter through metadataUpdated and are split into the track; titleDidChange then
 * updates the texts and starts the art lookup, whose answer leads to updateAlbumArtwork. Screens
 * share one player, so a static pointer records which of them handles the stream, and a newly
 * loaded screen takes over from the one before. Two counters, lookupRequest_ and artworkRequest_,
 * are compared when asynchronous answers return, so that late ones are dropped.
 */
#include "radio/screens/NowPlayingViewController.h"

#include "imageloading/ImageViewExtensions.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TextCollation.h"
#include "platform/foundation/URL.h"
#include "platform/media/MediaItemArtwork.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/VolumeView.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/views/ImageNamed.h"
#include "radio/app/Configuration.h"
#include "radio/model/DataManager.h"
#include "radio/model/DebugLog.h"
#include "radio/model/Player.h"
#include "radio/screens/AnimationFrames.h"
#include "radio/screens/InfoDetailViewController.h"

#include "json/JSON.h"

namespace {

// Seconds for one pass through the bar images. With all six frames present, each shows for about
// 0.7 / 6 = 0.12 seconds.
constexpr double kBarsAnimationDuration = 0.7;
constexpr float kBarsButtonSize = 40;
// User default read in two places: setupPlayer passes it to the player, and stationDidChange uses
// it as the track's first isPlaying value.
constexpr const char* kAutoPlayKey = "AutoPlay";
constexpr const char* kLoadingText = "Lade...";

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Holds a strong reference, so the playing screen stays alive after navigation has let go of it
// and goes on handling titles. It is null until the first screen loads, and callers get a
// reference to the pointer itself so that takeOverTheStream can replace it.
std::shared_ptr<NowPlayingViewController>& currentPlayingScreen() {
    static std::shared_ptr<NowPlayingViewController> screen;
    return screen;
}

/// One query value: everything but RFC 3986's unreserved characters encoded, so "&", "=", "+", "#" and "?"
/// cannot end the value or add parameters.
std::optional<std::string> queryValue(const std::string& text) {
    return foundation::addingPercentEncoding(text, foundation::CharacterSet::URLUnreservedAllowed());
}

} // namespace

// The volume slider starts as a detached one, so volumeChanged can use mpVolumeSlider without a
// null check even if setupVolumeSlider finds no system slider. Observers are not added here,
// because shared_from_this does not work until a shared_ptr owns the object.
NowPlayingViewController::NowPlayingViewController()
    : mpVolumeSlider(ui::Slider::create()), defaults(&foundation::UserDefaults::standardUserDefaults()),
      radioPlayer_(Player::streamPlayer()) {}

NowPlayingViewController::~NowPlayingViewController() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Tokens are tested first because they are empty if the view never loaded, and
    // stopHandlingTheStream may already have cleared the metadata one.
    if (didBecomeActiveObserver_)
        center.removeObserver(didBecomeActiveObserver_);
    if (metadataObserver_)
        center.removeObserver(metadataObserver_);
    if (streamStatusObserver_)
        center.removeObserver(streamStatusObserver_);
}

// The order matters. The bars must exist before the track branch, which uses nowPlayingImageView
// unchecked, and the observers must be in place before stationDidChange starts the stream, or
// early status changes would be missed.
void NowPlayingViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (currentStation)
        setTitle(currentStation->stationName());
    createNowPlayingAnimation();
    setupPlayer();
    observeNotifications();
    takeOverTheStream();
    becomeFirstResponder();
    // A new station, or a screen without a track, starts the stream with an empty track. Otherwise
    // the user is returning to a station already in use: the handed-in track is shown again and
    // the stream is not restarted.
    if (newStation || !track) {
        track = Track();
        stationDidChange();
    } else {
        updateLabels("");
        if (auto album = albumImageView.lock())
            album->setImage(track->artworkImage);
        if (track->isPlaying)
            nowPlayingImageView->startAnimating();
        else
            pausePressed();
    }
    setupVolumeSlider();
    // The player may have reached its present status before this screen began to observe, so that
    // status is shown once by hand. For a paused stream this changes nothing, and the paused text
    // stays.
    streamStatusChanged();
}

void NowPlayingViewController::observeNotifications() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The callbacks hold the screen weakly. A strong reference stored in the notification center
    // would keep the screen alive, and the destructor that removes these observers could then
    // never run.
    std::weak_ptr<NowPlayingViewController> weakSelf =
        std::static_pointer_cast<NowPlayingViewController>(shared_from_this());
    didBecomeActiveObserver_ = center.addObserver(ui::kApplicationDidBecomeActiveNotification, {},
                                                  dispatch::mainQueue(), [weakSelf](const auto&) {
                                                      if (auto self = weakSelf.lock())
                                                          self->didBecomeActiveNotificationReceived();
                                                  });
    // Handled on the posting thread when that is the main thread, so titles keep their order; from any
    // other thread the whole first half moves to the main queue.
    metadataObserver_ = center.addObserver(media::kMoviePlayerTimedMetadataUpdatedNotification, {}, {},
                                           [weakSelf](const auto&) {
                                               if (dispatch::isMainThread()) {
                                                   if (auto self = weakSelf.lock())
                                                       self->metadataUpdated();
                                                   return;
                                               }
                                               dispatch::mainQueue()->async([weakSelf] {
                                                   if (auto self = weakSelf.lock())
                                                       self->metadataUpdated();
                                               });
                                           });
    // Queued, so that a change during a station start is shown after the start's own texts.
    streamStatusObserver_ = center.addObserver(media::kStreamPlayerStatusDidChangeNotification, radioPlayer_,
                                               dispatch::mainQueue(), [weakSelf](const auto&) {
                                                   if (auto self = weakSelf.lock())
                                                       self->streamStatusChanged();
                                               });
}

// Runs for each queued status change and once at the end of viewDidLoad. It reads the player's
// status at the time of the call, not the one that caused the notification, so a delayed call
// still shows the current state.
void NowPlayingViewController::streamStatusChanged() {
    Track& shown = shownTrack();
    switch (radioPlayer_->status()) {
    case media::StreamStatus::Opening:
    case media::StreamStatus::Stalled:
    case media::StreamStatus::Reconnecting:
        updateLabels(kLoadingText);
        return;
    case media::StreamStatus::Playing:
        updateLabels("");
        // A stream that names no song shows the station, as an empty title does.
        if (shown.title.empty() && shown.artist.empty() && currentStation) {
            if (auto song = songLabel.lock())
                song->setText(currentStation->stationName());
            if (auto artist = artistLabel.lock())
                artist->setText(currentStation->stationDesc());
        }
        return;
    case media::StreamStatus::Failed:
    case media::StreamStatus::Ended:
        if (!currentStation)
            return;
        // This also clears the track's isPlaying, so it must come before informDelegateOfToggle,
        // which hands that track to the delegate.
        playButtonEnable(true);
        if (nowPlayingImageView)
            nowPlayingImageView->stopAnimating();
        updateLabels(kUnavailableText);
        informDelegateOfToggle();
        return;
    // Nothing is written for these: pausePressed has already set its own text, and overwriting the
    // labels here would remove it.
    case media::StreamStatus::Idle:
    case media::StreamStatus::Paused:
        return;
    }
}

std::shared_ptr<NowPlayingViewController> NowPlayingViewController::playingScreen() {
    return currentPlayingScreen();
}

// The old screen is told to stop while the static pointer still owns it; the assignment afterwards
// may release its last reference. The comparison with self keeps a screen from shutting off its
// own metadata observer.
void NowPlayingViewController::takeOverTheStream() {
    auto self = std::static_pointer_cast<NowPlayingViewController>(shared_from_this());
    auto& playing = currentPlayingScreen();
    if (playing && playing != self)
        playing->stopHandlingTheStream();
    playing = self;
}

void NowPlayingViewController::stopHandlingTheStream() {
    // The next screen handles the titles; one title change gives one lookup.
    if (metadataObserver_) {
        foundation::NotificationCenter::defaultCenter().removeObserver(metadataObserver_);
        metadataObserver_.reset();
    }
    // Raising both counters makes lookups and downloads still under way for this screen count as
    // outdated when they return.
    ++lookupRequest_;
    ++artworkRequest_;
    resignFirstResponder();
}

bool NowPlayingViewController::handlesTheStream() const {
    return currentPlayingScreen().get() == this;
}

// Labels and artwork are applied again from the track when the application becomes active. For a
// remote image this starts a new load, and raising artworkRequest_ there makes an older one
// outdated.
void NowPlayingViewController::didBecomeActiveNotificationReceived() {
    updateLabels("");
    updateAlbumArtwork();
}

// The player's view is never put on screen: it is only kept at zero size.
void NowPlayingViewController::setupPlayer() {
    radioPlayer_->view()->setFrame({});
    radioPlayer_->view()->sizeToFit();
    radioPlayer_->setMovieSourceType(media::MovieSourceType::Streaming);
    radioPlayer_->setFullscreen(false);
    radioPlayer_->setShouldAutoplay(defaults->boolForKey(kAutoPlayKey));
    radioPlayer_->prepareToPlay();
    radioPlayer_->setControlStyle(media::ControlStyle::None);
}

void NowPlayingViewController::setupVolumeSlider() {
    auto parent = volumeParentView.lock();
    if (parent)
        parent->setBackgroundColor(graphics::Color::clear());
    auto volumeView = media::VolumeView::create(parent ? parent->bounds() : graphics::Rect{});
    for (const auto& subview : volumeView->subviews()) {
        // The system volume view does not expose its slider, so it is looked up by the class name
        // in the subview's description. The cast then makes sure it really is a slider; if nothing
        // matches, the detached one from the constructor stays.
        if (subview->description().find("MPVolumeSlider") == std::string::npos)
            continue;
        if (auto found = std::dynamic_pointer_cast<ui::Slider>(subview))
            mpVolumeSlider = found;
    }
    auto thumbSlider = slider.lock();
    if (!thumbSlider)
        return;
    thumbSlider->setThumbImage(ui::imageNamed("slider-ball"), ui::ControlState::Normal);
    // The slider shows the player's volume, also when the media controls change it.
    thumbSlider->setValue(radioPlayer_->volume());
    // The callback holds both the slider and the player weakly, so it keeps neither alive and does
    // nothing once either is gone.
    std::weak_ptr<ui::Slider> weakSlider = thumbSlider;
    volumeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        media::kStreamPlayerVolumeDidChangeNotification, radioPlayer_, {},
        [weakSlider, player = std::weak_ptr<media::StreamPlayer>(radioPlayer_)](const auto&) {
            auto shown = weakSlider.lock();
            auto source = player.lock();
            if (shown && source)
                shown->setValue(source->volume());
        });
}

void NowPlayingViewController::stationDidChange() {
    if (!currentStation)
        return;
    // A lookup still running belongs to the previous station's song, so its answer must no longer
    // match.
    ++lookupRequest_;
    radioPlayer_->stop();
    radioPlayer_->setContentURL(foundation::URL::withString(currentStation->stationStreamURL()));
    radioPlayer_->prepareToPlay();
    radioPlayer_->play();
    updateLabels(kLoadingText);
    if (auto song = songLabel.lock()) {
        song->setAnimation("flash");
        song->setRepeatCount(3);
        song->animate();
    }
    // This comes after the loading text. It puts the station's own image in place until a stream
    // title brings a song to look up.
    resetAlbumArtwork();
    shownTrack().isPlaying = defaults->boolForKey(kAutoPlayKey);
}

// The spaced separator wins, so hyphens inside names survive: "A-B - Song" gives "A-B" and "Song",
// while "A-Song" gives "A" and "Song". Text without a separator fills both halves, so "Jingle"
// becomes artist and title alike. Pieces after the second are ignored, and empty text gives two
// empty strings. The list has at least one piece, so pieces[0] is valid.
std::pair<std::string, std::string> NowPlayingViewController::splitStreamTitle(const std::string& text) {
    const std::string separator = contains(text, " - ") ? " - " : "-";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string::npos;
         start = found + separator.size())
        pieces.push_back(text.substr(start, found - start));
    pieces.push_back(text.substr(start));
    return {pieces[0], pieces.size() >= 2 ? pieces[1] : pieces[0]};
}

void NowPlayingViewController::metadataUpdated() {
    const auto& metadata = radioPlayer_->timedMetadata();
    // An empty list leaves the track and the bars as they are, and the check is needed before
    // front() below.
    if (metadata.empty())
        return;
    startNowPlayingAnimation();
    takeStreamTitle(metadata.front().value());
}

void NowPlayingViewController::takeStreamTitle(const foundation::Object& value) {
    const auto* text = value.string();
    if (!text)
        return;
    Track& shown = shownTrack();
    // The old title is saved before the track is overwritten, because titleDidChange runs later
    // and could not tell otherwise whether the song changed.
    std::string previousTitle = shown.title;
    std::tie(shown.artist, shown.title) = splitStreamTitle(*text);
    // Empty text, or a bare " - ", splits into two empty strings. The station's description and
    // name then stand in for artist and title.
    if (shown.artist.empty() && shown.title.empty() && currentStation) {
        shown.artist = currentStation->stationDesc();
        shown.title = currentStation->stationName();
    }
    auto self = std::static_pointer_cast<NowPlayingViewController>(shared_from_this());
    dispatch::mainQueue()->async(
        [self, previousTitle = std::move(previousTitle)] { self->titleDidChange(previousTitle); });
}

void NowPlayingViewController::titleDidChange(const std::string& previousTitle) {
    // Another screen may have taken over between the queueing of this call and its run; its own
    // observer deals with the title then.
    if (!handlesTheStream())
        return;
    Track& shown = shownTrack();
    // Streams may send the same title repeatedly. Stopping here avoids replaying the animations
    // and asking for the same artwork again. Only the titles are compared, not the artists.
    if (foundation::compareCanonically(shown.title, previousTitle) == foundation::ComparisonResult::Same)
        return;
    // The song has changed, so answers for the previous one must stop matching before
    // queryAlbumArt takes the new number.
    ++lookupRequest_;
    radio::debugLog("METADATA artist: " + shown.artist + " | title: " + shown.title);
    if (auto artist = artistLabel.lock())
        artist->setText(shown.artist);
    if (auto song = songLabel.lock()) {
        song->setText(shown.title);
        song->setAnimation("zoomIn");
        song->setDuration(1.5);
        song->setDamping(1);
        song->animate();
    }
    if (auto listener = delegate.lock())
        listener->nowPlayingTrackDidChange(shown);
    // The station's image is requested first, so the old song's art does not remain if the lookup
    // finds nothing. The lock screen gets the new texts now, and artworkArrived updates it again
    // once a downloaded image is there.
    resetAlbumArtwork();
    queryAlbumArt();
    updateLockScreen();
}

void NowPlayingViewController::showStationDescription(bool shown) {
    if (auto description = stationDescLabel.lock())
        description->setHidden(!shown);
}

void NowPlayingViewController::setNetworkActivityIndicatorVisible(bool visible) {
    if (auto application = ui::Application::sharedApplication())
        application->setNetworkActivityIndicatorVisible(visible);
}

void NowPlayingViewController::resetAlbumArtwork() {
    if (!currentStation)
        return;
    Track& shown = shownTrack();
    shown.artworkLoaded = false;
    shown.artworkURL = currentStation->stationImageURL();
    updateAlbumArtwork();
    showStationDescription(true);
}

// Shows the image that the track's artworkURL stands for. Text containing "https" is loaded over
// the network and finishes in artworkArrived; other text is taken as the name of a bundled image
// and applied at once. An empty text shows "albumArt".
void NowPlayingViewController::updateAlbumArtwork() {
    Track& shown = shownTrack();
    shown.artworkLoaded = false;
    // The number is raised for bundled images too, so a download started earlier cannot replace an
    // image set here afterwards.
    const std::uint64_t request = ++artworkRequest_;
    auto album = albumImageView.lock();
    if (contains(shown.artworkURL, "https")) {
        std::weak_ptr<ui::Label> description = stationDescLabel;
        dispatch::mainQueue()->async([description] {
            if (auto label = description.lock())
                label->setHidden(false);
        });
        auto url = foundation::URL::withString(shown.artworkURL);
        if (url && album) {
            // The callback owns the screen, so the screen outlives the download. Comparing the
            // captured number with the current one tells whether this is still the latest artwork
            // request.
            auto self = std::static_pointer_cast<NowPlayingViewController>(shared_from_this());
            downloadTask =
                imageloading::loadImageWithURL(album, *url, [self, request](const graphics::ImagePtr& image) {
                    if (request == self->artworkRequest_)
                        self->artworkArrived(image);
                    else
                        self->artworkOutdated();
                });
        }
    } else {
        const bool named = !shown.artworkURL.empty();
        auto image = ui::imageNamed(named ? shown.artworkURL : "albumArt");
        if (album) {
            album->setImage(image);
            image = album->image();
        }
        shown.artworkImage = image;
        // The "albumArt" placeholder does not count as loaded artwork: the station description
        // stays visible and the delegate is not told.
        if (named) {
            shown.artworkLoaded = true;
            if (auto listener = delegate.lock())
                listener->nowPlayingArtworkDidChange(shown);
        }
    }
    // Asking for view() before it is loaded would make the controller load it, so the state is
    // checked first.
    if (isViewLoaded())
        view()->setNeedsDisplay();
}

namespace {

// Built from the configuration on the first call and changeable afterwards. Readers get it as
// const through albumArtServices, and setAlbumArtServices swaps it and hands back the old value,
// so a caller can restore it.
AlbumArtServices& currentAlbumArtServices() {
    static AlbumArtServices services{
        Configuration::useMetadataServiceArtwork, std::string(Configuration::metadataServiceBaseURL),
        std::string(Configuration::storeSearchBaseURL), std::string(Configuration::metadataServiceAPIKey)};
    return services;
}

} // namespace

const AlbumArtServices& NowPlayingViewController::albumArtServices() {
    return currentAlbumArtServices();
}

AlbumArtServices NowPlayingViewController::setAlbumArtServices(AlbumArtServices services) {
    return std::exchange(currentAlbumArtServices(), std::move(services));
}

// Both texts are encoded before they are joined, so characters in them cannot alter the query: the
// artist "A&B" is sent as "A%26B". The plus sign in the store address is added after encoding and
// separates artist from title, while a plus in a name becomes "%2B".
std::optional<std::string> NowPlayingViewController::albumArtQueryURL(const std::string& artist,
                                                                      const std::string& title,
                                                                      const AlbumArtServices& services) {
    const auto encodedArtist = queryValue(artist);
    const auto encodedTitle = queryValue(title);
    if (!encodedArtist || !encodedTitle)
        return std::nullopt;
    std::string address;
    if (services.useMetadataService) {
        const auto encodedKey = queryValue(services.metadataServiceAPIKey);
        if (!encodedKey)
            return std::nullopt;
        address = services.metadataServiceBaseURL + "/2.0/?method=track.getInfo&api_key=" + *encodedKey +
                  "&artist=" + *encodedArtist + "&track=" + *encodedTitle + "&format=json";
    } else {
        address = services.storeSearchBaseURL + "/search?term=" + *encodedArtist + "+" + *encodedTitle +
                  "&entity=song";
    }
    if (!foundation::URL::withString(address))
        return std::nullopt;
    return address;
}

std::string NowPlayingViewController::withoutAPIKey(const std::string& url) {
    const std::string parameter = "api_key=";
    std::size_t found = url.find(parameter);
    // A match counts only directly after "?" or "&", so a longer name that merely ends in
    // "api_key=" is passed over. The value runs to the next "&" or "#", or to the end:
    // "?a=1&api_key=K&artist=B" becomes "?a=1&api_key=&artist=B".
    while (found != std::string::npos && found > 0 && url[found - 1] != '?' && url[found - 1] != '&')
        found = url.find(parameter, found + 1);
    if (found == std::string::npos || found == 0)
        return url;
    const std::size_t valueStart = found + parameter.size();
    const std::size_t valueEnd = url.find_first_of("&#", valueStart);
    return url.substr(0, valueStart) + (valueEnd == std::string::npos ? "" : url.substr(valueEnd));
}

// Turns the activity indicator on, and each way out must turn it off: the early return below,
// albumArtResponseReceived when no download follows, or artworkArrived when one does.
void NowPlayingViewController::queryAlbumArt() {
    setNetworkActivityIndicatorVisible(true);
    const Track& shown = shownTrack();
    const auto& services = albumArtServices();
    const bool fromMetadataService = services.useMetadataService;
    auto address = albumArtQueryURL(shown.artist, shown.title, services);
    if (!address) {
        setNetworkActivityIndicatorVisible(false);
        return;
    }
    auto self = std::static_pointer_cast<NowPlayingViewController>(shared_from_this());
    // Answers come in any order: only the one for the song still shown counts.
    const std::uint64_t request = lookupRequest_;
    // The service choice is captured with the request, so the answer is parsed in the format of
    // the service that was asked, even if the settings change meanwhile. The answer is moved to
    // the main queue before the counter is compared, because the counter and the views belong to
    // that thread.
    DataManager::fetchDataFromURLString(*address, [self, address = *address, fromMetadataService,
                                                   request](foundation::Data data) {
        dispatch::mainQueue()->async([self, address, fromMetadataService, request, data = std::move(data)] {
            if (request == self->lookupRequest_)
                self->albumArtResponseReceived(data, address, fromMetadataService);
        });
    });
}

std::optional<std::string>
NowPlayingViewController::artworkAddressFromMetadataService(const foundation::Data& data) {
    const auto images =
        json::JSON::initWithData(data).subscriptPath("track").subscriptPath("album").subscriptPath("image");
    const auto list = images.optionalArray();
    // An empty list has no last entry to read. Returning nothing makes albumArtResponseReceived
    // fall back to the station's image.
    if (!list || list->empty())
        return std::nullopt;
    auto text = list->back().subscriptPath("#text").optionalString();
    if (!text || contains(*text, "/noimage/"))
        return std::nullopt;
    return text;
}

std::optional<std::string>
NowPlayingViewController::artworkAddressFromStoreSearch(const foundation::Data& data) {
    auto text = json::JSON::initWithData(data)
                    .subscriptPath("results")
                    .subscriptPath(0)
                    .subscriptPath("artworkUrl100")
                    .optionalString();
    if (text)
        radio::debugLog("STORE ARTWORK URL: " + *text);
    return text;
}

void NowPlayingViewController::albumArtResponseReceived(const foundation::Data& data,
                                                        const std::string& requestURL,
                                                        bool fromMetadataService) {
    radio::debugLog("API SUCCESSFUL RETURN");
    radio::debugLog("url: " + withoutAPIKey(requestURL));
    // Remembered to find out whether the calls below start a new download. If downloadTask is
    // unchanged at the end, no artworkArrived will follow to turn the indicator off, so it is done
    // here.
    const auto runningDownload = downloadTask;
    auto address =
        fromMetadataService ? artworkAddressFromMetadataService(data) : artworkAddressFromStoreSearch(data);
    if (address) {
        shownTrack().artworkURL = std::move(*address);
        updateAlbumArtwork();
    } else {
        resetAlbumArtwork();
    }
    if (downloadTask == runningDownload)
        setNetworkActivityIndicatorVisible(false);
}

// The track is updated before the lock screen and the delegate, since both read the image from it.
// The station description is hidden because real artwork has taken its place.
void NowPlayingViewController::artworkArrived(const graphics::ImagePtr& image) {
    Track& shown = shownTrack();
    shown.artworkImage = image;
    shown.artworkLoaded = true;
    setNetworkActivityIndicatorVisible(false);
    if (auto album = albumImageView.lock()) {
        album->setAnimation("wobble");
        album->setDuration(2);
        album->animate();
    }
    showStationDescription(false);
    updateLockScreen();
    if (auto listener = delegate.lock())
        listener->nowPlayingArtworkDidChange(shown);
}

void NowPlayingViewController::artworkOutdated() {
    // The image view shows what the loader brought; the song's own artwork goes back.
    if (auto album = albumImageView.lock(); album && handlesTheStream())
        album->setImage(shownTrack().artworkImage);
}

void NowPlayingViewController::updateLockScreen() {
    const Track& shown = shownTrack();
    // The dictionary is built afresh on each call, so a track without an image leaves the artwork
    // entry out and an earlier song's picture is not carried over.
    foundation::Dictionary info;
    info.set(media::kMediaItemPropertyArtist, shown.artist);
    info.set(media::kMediaItemPropertyTitle, shown.title);
    if (shown.artworkImage)
        info.set(media::kMediaItemPropertyArtwork,
                 media::MediaItemArtwork::objectWithImage(shown.artworkImage));
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::move(info));
}

// Creates an empty track on first use, so callers need no check. The reference points into the
// track member itself, so changes made through it are seen by later callers.
Track& NowPlayingViewController::shownTrack() {
    if (!track)
        track = Track();
    return *track;
}

// Reached from the play button and from the media controls. The delegate is told last, when the
// track already says that it is playing.
void NowPlayingViewController::playPressed() {
    shownTrack().isPlaying = true;
    playButtonEnable(false);
    radioPlayer_->play();
    updateLabels("");
    if (auto song = songLabel.lock()) {
        song->setAnimation("flash");
        song->animate();
    }
    startNowPlayingAnimation();
    informDelegateOfToggle();
}

// Also used by viewDidLoad to restore a paused station, which sets the buttons, the text and the
// bars in one go.
void NowPlayingViewController::pausePressed() {
    shownTrack().isPlaying = false;
    playButtonEnable(true);
    radioPlayer_->pause();
    updateLabels("Station Paused...");
    if (nowPlayingImageView)
        nowPlayingImageView->stopAnimating();
    informDelegateOfToggle();
}

void NowPlayingViewController::informDelegateOfToggle() {
    if (auto listener = delegate.lock())
        listener->nowPlayingPlaybackDidToggle(shownTrack());
}

// The user's slider does not set the player's volume itself; it passes its value on to the system
// slider.
void NowPlayingViewController::volumeChanged(const std::shared_ptr<ui::Slider>& sender) {
    if (!sender)
        return;
    mpVolumeSlider->setValue(sender->value());
    // A value set from code sends nothing; the volume slider acts on ValueChanged.
    mpVolumeSlider->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
}

// The cases rest on the view's height: 480 sets the art to 106 and marks the small screen, 667
// gives 230, and larger ones such as 736 give 260. Other heights, such as 568, keep the
// storyboard's constant and need no new layout.
void NowPlayingViewController::optimizeForDeviceSize() {
    const float height = view()->bounds().size.height;
    auto constraint = albumHeightConstraint.lock();
    if (height == 480) {
        iPhone4 = true;
        if (constraint)
            constraint->setConstant(106);
    } else if (height == 667) {
        if (constraint)
            constraint->setConstant(230);
    } else if (height > 667) {
        if (constraint)
            constraint->setConstant(260);
    } else {
        return;
    }
    view()->setNeedsLayout();
}

// With a status text, the song label shows it and the artist label shows the station's name. With
// an empty one, both return to the track's values, so calling it with "" is how a status message
// is removed.
void NowPlayingViewController::updateLabels(const std::string& statusText) {
    const Track& shown = shownTrack();
    auto song = songLabel.lock();
    auto artist = artistLabel.lock();
    if (!statusText.empty()) {
        if (song)
            song->setText(statusText);
        if (artist && currentStation)
            artist->setText(currentStation->stationName());
    } else {
        if (song)
            song->setText(shown.title);
        if (artist)
            artist->setText(shown.artist);
    }
    auto description = stationDescLabel.lock();
    if (!description)
        return;
    // The description gives way to loaded artwork, and it stays hidden on the small screen marked
    // by optimizeForDeviceSize.
    if (shown.artworkLoaded || iPhone4) {
        description->setHidden(true);
    } else {
        description->setHidden(false);
        if (currentStation)
            description->setText(currentStation->stationDesc());
    }
}

// Play and pause are never enabled together. Enabling play means the stream is stopped, so
// isPlaying becomes the opposite of the argument.
void NowPlayingViewController::playButtonEnable(bool enable) {
    if (auto play = playButton.lock())
        play->setEnabled(enable);
    if (auto pause = pauseButton.lock())
        pause->setEnabled(!enable);
    shownTrack().isPlaying = !enable;
}

void NowPlayingViewController::createNowPlayingAnimation() {
    nowPlayingImageView = ui::ImageView::createWithImage(ui::imageNamed("NowPlayingBars-3"));
    nowPlayingImageView->setAutoresizingMask(ui::AutoresizingMask::None);
    nowPlayingImageView->setContentMode(ui::ContentMode::Center);
    nowPlayingImageView->setAnimationImages(AnimationFrames::nowPlayingFrames());
    nowPlayingImageView->setAnimationDuration(kBarsAnimationDuration);

    auto barsButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    barsButton->setFrame({0, 0, kBarsButtonSize, kBarsButtonSize});
    barsButton->addSubview(nowPlayingImageView);
    // The centre is worked out in the button's own coordinates: with a 40 by 40 button it is (0 +
    // 40 / 2, 0 + 40 / 2) = (20, 20).
    const graphics::Rect bounds = barsButton->bounds();
    nowPlayingImageView->setCenter(
        {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(barsButton));
}

void NowPlayingViewController::startNowPlayingAnimation() {
    if (nowPlayingImageView)
        nowPlayingImageView->startAnimating();
}

void NowPlayingViewController::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    if (segue.identifier() != "InfoDetail")
        return;
    // The station is handed over here, before the detail screen's view loads, because that screen
    // reads it in its viewDidLoad. A destination of another type is left alone.
    if (auto detail = std::dynamic_pointer_cast<InfoDetailViewController>(segue.destinationViewController()))
        detail->currentStation = currentStation;
}

// Performing the segue leads to prepareForSegue, which recognises it by the same identifier; the
// two strings must stay equal.
void NowPlayingViewController::infoButtonPressed(const ui::Sender& /*sender*/) {
    performSegueWithIdentifier("InfoDetail", shared_from_this());
}

// Play and pause from the media controls take the same path as the on-screen buttons, so labels,
// bars and delegate stay in step. Other event types get only the base class's handling.
void NowPlayingViewController::remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) {
    ViewController::remoteControlReceivedWithEvent(event);
    if (event.subtype == ui::RemoteControlEventSubtype::Play)
        playPressed();
    else if (event.subtype == ui::RemoteControlEventSubtype::Pause)
        pausePressed();
}
