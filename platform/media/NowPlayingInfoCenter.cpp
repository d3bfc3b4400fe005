/*
 * Turns the now-playing dictionary into an MPRIS track and publishes it at once with its texts,
 * then again from the main queue when new artwork has been written to a file. Scaling and writing
 * run on a serial queue, and each result comes back with its job number, so that only the newest
 * job's file is shown. Track and file bookkeeping stays on the main thread; the folder state is
 * shared with the jobs under its mutex.
 */
#include "platform/media/NowPlayingInfoCenter.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/URL.h"
#include "platform/media/ArtworkCache.h"
#include "platform/media/MediaItemArtwork.h"
#include "platform/media/MprisService.h"
#include "platform/media/StreamTitle.h"

#include <filesystem>
#include <mutex>
#include <utility>

namespace media {
namespace {

// D-Bus only carries UTF-8; anything else would make the whole message invalid.
std::optional<std::string> textValue(const foundation::Dictionary& info, const char* key) {
    // A missing key and a value that is not a string both count as no text.
    const foundation::Object* value = info.find(key);
    if (!value || !value->string()) {
        return std::nullopt;
    }
    return StreamTitle::decode(*value->string());
}

graphics::ImagePtr artworkImage(const foundation::Object* artwork) {
    const MediaItemArtwork* item = artwork ? MediaItemArtwork::fromObject(*artwork) : nullptr;
    return item ? item->image() : nullptr;
}

} // namespace

/// The artwork folder is written on the artwork queue and emptied at exit, one at a time: once closed,
/// nothing more is written.
struct NowPlayingInfoCenter::ArtworkFolder {
    // Guards the folder's files as well as the flag: a job holds it while writing, so the
    // destructor waits for that write before it empties the folder.
    std::mutex mutex;
    bool closed = false;
};

NowPlayingInfoCenter& NowPlayingInfoCenter::defaultCenter() {
    static NowPlayingInfoCenter center;
    return center;
}

NowPlayingInfoCenter::NowPlayingInfoCenter()
    : artworkQueue_(dispatch::makeSerialQueue("artwork")), artworkFolder_(std::make_shared<ArtworkFolder>()) {
}

NowPlayingInfoCenter::~NowPlayingInfoCenter() {
    // The folder is this player's alone (its first artwork empties it): what a job wrote whose answer
    // never reached the main queue goes with the rest.
    std::lock_guard lock(artworkFolder_->mutex);
    // A job that gets the lock later sees this and leaves without writing; one that had it earlier
    // has its file removed below. The jobs share ownership of the folder state, so the mutex
    // outlives this object if they do.
    artworkFolder_->closed = true;
    ArtworkCache(ArtworkCache::defaultDirectory()).removeAll();
}

void NowPlayingInfoCenter::setNowPlayingInfo(std::optional<foundation::Dictionary> info) {
    info_ = std::move(info);
    MprisService& service = MprisService::shared();
    service.start();
    MprisTrack track;
    graphics::ImagePtr artwork;
    if (info_) {
        track.artist = textValue(*info_, kMediaItemPropertyArtist);
        track.title = textValue(*info_, kMediaItemPropertyTitle);
        artwork = artworkImage(info_->find(kMediaItemPropertyArtwork));
        // A new track id is given only when a text changes: A/X gets 1, A/X with other artwork
        // keeps 1, A/Y gets 2. The test for 0 covers a first info without texts, which would equal
        // the empty last values.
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
    // The same artwork object is not prepared again.
    if (artwork != lastArtwork_) {
        lastArtwork_ = artwork;
        artworkFile_.reset();
        // Counted up even when the artwork is taken away, so that a job still running finds its
        // number outdated and its picture is not shown.
        ++artworkJob_;
        if (artwork) {
            prepareArtwork(artwork);
        }
    }
    // Still set only when the artwork is unchanged: a new title with the same picture carries its
    // address at once.
    if (artworkFile_) {
        track.artURL = foundation::URL::fileURLWithPath(*artworkFile_).absoluteString();
    }
    // Kept because artworkWritten() adds the picture's address to this copy and publishes it
    // again.
    track_ = track;
    service.setTrack(std::move(track));
}

void NowPlayingInfoCenter::prepareArtwork(graphics::ImagePtr image) {
    const std::uint64_t job = artworkJob_;
    // True for the first job only. The queue is serial, so the folder is emptied before any job
    // has written to it.
    const bool removeEarlierFiles = !std::exchange(removedEarlierFiles_, true);
    // Decoding is done; scaling and encoding a large picture take long: never on the main thread.
    artworkQueue_->async([image = std::move(image), job, removeEarlierFiles, folder = artworkFolder_] {
        const graphics::ImagePtr scaled = graphics::Image::scaledToFit(image, kArtworkMaxSide);
        const ArtworkCache cache(ArtworkCache::defaultDirectory());
        std::optional<std::string> path;
        {
            // Taken after the scaling, so that exit waits for file work at most, not for a large
            // picture.
            std::lock_guard lock(folder->mutex);
            if (folder->closed) {
                return;
            }
            if (removeEarlierFiles) {
                cache.removeAll();
            }
            if (scaled) {
                path = cache.fileForImage(*scaled);
            }
        }
        dispatch::mainQueue()->async(
            [job, path = std::move(path)] { defaultCenter().artworkWritten(job, path); });
    });
}

// Every written file is recorded before the job number is checked, so that an outdated one can be
// found and removed. If job 3 reports when artworkJob_ is 4, the track stays as it is.
void NowPlayingInfoCenter::artworkWritten(std::uint64_t job, std::optional<std::string> path) {
    if (path) {
        writtenFiles_.insert(*path);
    }
    if (job != artworkJob_ || !path) {
        removeOldArtworkFiles();
        return;
    }
    if (artworkFile_ != path) {
        previousArtworkFile_ = std::exchange(artworkFile_, path);
    }
    // Must follow the update of artworkFile_, or the new file would be deleted as an old one.
    removeOldArtworkFiles();
    track_.artURL = foundation::URL::fileURLWithPath(*path).absoluteString();
    MprisService::shared().setTrack(track_);
}

void NowPlayingInfoCenter::removeOldArtworkFiles() {
    std::error_code error;
    for (auto file = writtenFiles_.begin(); file != writtenFiles_.end();) {
        if (*file == artworkFile_ || *file == previousArtworkFile_) {
            ++file;
            continue;
        }
        // Errors are ignored and the entry is dropped either way; what could not be deleted is
        // left to the destructor's removeAll().
        std::filesystem::remove(*file, error);
        file = writtenFiles_.erase(file);
    }
}

} // namespace media
