#pragma once

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/media/MprisService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace media {

/// Keys of the now-playing info: texts, and a MediaItemArtwork for the artwork.
inline constexpr const char* kMediaItemPropertyArtist = "artist";
inline constexpr const char* kMediaItemPropertyTitle = "title";
inline constexpr const char* kMediaItemPropertyArtwork = "artwork";

/// What is playing, shown by the desktop's media controls (MPRIS metadata). Main thread only.
class NowPlayingInfoCenter {
public:
    static NowPlayingInfoCenter& defaultCenter();

    NowPlayingInfoCenter(const NowPlayingInfoCenter&) = delete;
    NowPlayingInfoCenter& operator=(const NowPlayingInfoCenter&) = delete;

    /// The longest side, in pixels, of the artwork copy the media controls get.
    static constexpr int kArtworkMaxSide = 512;

    /// Replaces the info as a whole; none clears it. The first call connects to the session bus. Texts
    /// show at once; new artwork is scaled and written as a file off the main thread and follows when
    /// it is ready, unless newer info came meanwhile.
    void setNowPlayingInfo(std::optional<foundation::Dictionary> info);
    const std::optional<foundation::Dictionary>& nowPlayingInfo() const { return info_; }

private:
    NowPlayingInfoCenter();
    /// Removes the artwork files, also one written but not yet handed over: none is left behind at exit.
    ~NowPlayingInfoCenter();
    void prepareArtwork(graphics::ImagePtr image);
    void artworkWritten(std::uint64_t job, std::optional<std::string> path);
    /// Removes the written files other than the one shown and the one shown before it.
    void removeOldArtworkFiles();

    std::optional<foundation::Dictionary> info_;
    std::uint64_t trackNumber_ = 0;
    std::optional<std::string> lastArtist_;
    std::optional<std::string> lastTitle_;
    MprisTrack track_;
    dispatch::QueuePtr artworkQueue_;
    struct ArtworkFolder;
    /// Shared with the artwork queue's jobs, which may still run while the process exits.
    std::shared_ptr<ArtworkFolder> artworkFolder_;
    std::uint64_t artworkJob_ = 0;
    bool removedEarlierFiles_ = false;
    graphics::ImagePtr lastArtwork_;
    std::optional<std::string> artworkFile_;
    std::optional<std::string> previousArtworkFile_;
    std::set<std::string> writtenFiles_;
};

} // namespace media
