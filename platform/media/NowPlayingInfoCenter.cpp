/*
 * Turns the application's now-playing dictionary into an MPRIS track and hands it to the bus
 * service. Each call starts the service if needed, cleans the texts, finds a file for the artwork
 * and replaces the whole track. The last texts and image are remembered to decide whether the
 * track number moves on and whether the artwork needs a new file.
 */
#include "platform/media/NowPlayingInfoCenter.h"

#include "platform/media/ArtworkCache.h"
#include "platform/media/MediaItemArtwork.h"
#include "platform/media/MprisService.h"
#include "platform/media/StreamTitle.h"

namespace media {
namespace {

// D-Bus only carries UTF-8; anything else would make the whole message invalid.
std::optional<std::string> textValue(const foundation::Dictionary& info, const char* key) {
    const foundation::Object* value = info.find(key);
    if (!value || !value->string()) {
        return std::nullopt;
    }
    return StreamTitle::decode(*value->string());
}

} // namespace

NowPlayingInfoCenter& NowPlayingInfoCenter::defaultCenter() {
    static NowPlayingInfoCenter center;
    return center;
}

void NowPlayingInfoCenter::setNowPlayingInfo(std::optional<foundation::Dictionary> info) {
    info_ = std::move(info);
    MprisService& service = MprisService::shared();
    service.start();
    MprisTrack track;
    if (info_) {
        track.artist = textValue(*info_, kMediaItemPropertyArtist);
        track.title = textValue(*info_, kMediaItemPropertyTitle);
        track.artURL = artworkURL(info_->find(kMediaItemPropertyArtwork));
        // The first info gets number 1 even without texts. Sending the same artist and title
        // again, say with new artwork, keeps 1; another title makes it 2.
        if (trackNumber_ == 0 || track.artist != lastArtist_ || track.title != lastTitle_) {
            ++trackNumber_;
        }
        lastArtist_ = track.artist;
        lastTitle_ = track.title;
        track.trackId = "/org/zemo_wave/track/" + std::to_string(trackNumber_);
    } else {
        lastArtist_.reset();
        lastTitle_.reset();
    }
    service.setTrack(std::move(track));
}

std::optional<std::string> NowPlayingInfoCenter::artworkURL(const foundation::Object* artwork) {
    const MediaItemArtwork* item = artwork ? MediaItemArtwork::fromObject(*artwork) : nullptr;
    if (!item || !item->image()) {
        return std::nullopt;
    }
    // One file per image: the same artwork object is not encoded again.
    if (lastArtwork_.get() != item->image().get()) {
        lastArtwork_ = item->image();
        lastArtworkURL_ = ArtworkCache(ArtworkCache::defaultDirectory()).fileURLForImage(*item->image());
    }
    return lastArtworkURL_;
}

} // namespace media
