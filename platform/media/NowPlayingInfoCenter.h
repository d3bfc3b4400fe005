#pragma once

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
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

    /// Replaces the info as a whole; none clears it. The first call connects to the session bus.
    void setNowPlayingInfo(std::optional<foundation::Dictionary> info);
    const std::optional<foundation::Dictionary>& nowPlayingInfo() const { return info_; }

private:
    NowPlayingInfoCenter() = default;
    std::optional<std::string> artworkURL(const foundation::Object* artwork);

    std::optional<foundation::Dictionary> info_;
    std::uint64_t trackNumber_ = 0;
    std::optional<std::string> lastArtist_;
    std::optional<std::string> lastTitle_;
    std::shared_ptr<const void> lastArtwork_;
    std::optional<std::string> lastArtworkURL_;
};

} // namespace media
