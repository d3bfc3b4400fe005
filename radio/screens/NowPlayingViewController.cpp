#include "radio/screens/NowPlayingViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageNamed.h"
#include "platform/ui/NavigationItem.h"
#include "radio/model/Player.h"
#include "radio/screens/AnimationFrames.h"
#include "radio/screens/InfoDetailViewController.h"

namespace {

constexpr double kBarsAnimationDuration = 0.7;
constexpr float kBarsButtonSize = 40;

} // namespace

NowPlayingViewController::NowPlayingViewController()
    : mpVolumeSlider(ui::Slider::create()), defaults(&foundation::UserDefaults::standardUserDefaults()),
      radioPlayer_(Player::streamPlayer()) {}

NowPlayingViewController::~NowPlayingViewController() = default;

void NowPlayingViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (currentStation)
        setTitle(currentStation->stationName());
    createNowPlayingAnimation();
    setupPlayer();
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
}

// Streaming, the volume view, stream metadata, album art and the lock screen are not wired to the player
// yet: these steps leave the player and the artwork as they are.
void NowPlayingViewController::didBecomeActiveNotificationReceived() {}
void NowPlayingViewController::setupPlayer() {}
void NowPlayingViewController::setupVolumeSlider() {}
void NowPlayingViewController::stationDidChange() {}
void NowPlayingViewController::resetAlbumArtwork() {}
void NowPlayingViewController::updateAlbumArtwork() {}
void NowPlayingViewController::queryAlbumArt() {}
void NowPlayingViewController::updateLockScreen() {}
void NowPlayingViewController::metadataUpdated() {}

Track& NowPlayingViewController::shownTrack() {
    if (!track)
        track = Track();
    return *track;
}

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

void NowPlayingViewController::volumeChanged(const std::shared_ptr<ui::Slider>& sender) {
    if (sender)
        mpVolumeSlider->setValue(sender->value());
}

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
    if (shown.artworkLoaded || iPhone4) {
        description->setHidden(true);
    } else {
        description->setHidden(false);
        if (currentStation)
            description->setText(currentStation->stationDesc());
    }
}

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
    if (auto detail = std::dynamic_pointer_cast<InfoDetailViewController>(segue.destinationViewController()))
        detail->currentStation = currentStation;
}

void NowPlayingViewController::infoButtonPressed(const ui::Sender& /*sender*/) {
    performSegueWithIdentifier("InfoDetail", shared_from_this());
}

void NowPlayingViewController::remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) {
    ViewController::remoteControlReceivedWithEvent(event);
    if (event.subtype == ui::RemoteControlEventSubtype::Play)
        playPressed();
    else if (event.subtype == ui::RemoteControlEventSubtype::Pause)
        pausePressed();
}
