#pragma once

#include "platform/foundation/URL.h"
#include "platform/media/MetadataItem.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

/// Posted (sender: the player) when the stream's title changes; the new title is in timedMetadata().
inline constexpr const char* kMoviePlayerTimedMetadataUpdatedNotification =
    "MPMoviePlayerTimedMetadataUpdatedNotification";
/// Posted (sender: the player) after play, pause or stop changed playbackState().
inline constexpr const char* kMoviePlayerPlaybackStateDidChangeNotification =
    "MPMoviePlayerPlaybackStateDidChangeNotification";
/// Posted (sender: the player) after setVolume changed volume().
inline constexpr const char* kStreamPlayerVolumeDidChangeNotification =
    "ZemoStreamPlayerVolumeDidChangeNotification";

enum class MovieSourceType : std::int64_t { Unknown = 0, File = 1, Streaming = 2 };
enum class PlaybackState : std::int64_t { Stopped = 0, Playing = 1, Paused = 2, Interrupted = 3 };
enum class ControlStyle : std::int64_t { None = 0, Embedded = 1, Fullscreen = 2 };

/// Bits of StreamPlayer::loadState().
struct LoadState {
    enum : unsigned { Unknown = 0, Playable = 1, PlaythroughOK = 2, Stalled = 4 };
};

/// The process's one stream player (audio only, on libmpv). Main thread only; its notifications are
/// posted on the main thread.
class StreamPlayer : public std::enable_shared_from_this<StreamPlayer> {
public:
    /// Made on first use under a one-time guard; lives until the process ends.
    static std::shared_ptr<StreamPlayer> shared();

    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;
    ~StreamPlayer();

    /// A new address stops what is playing; none leaves the player without content.
    void setContentURL(std::optional<foundation::URL> url);
    const std::optional<foundation::URL>& contentURL() const { return contentURL_; }

    void setMovieSourceType(MovieSourceType type) { sourceType_ = type; }
    MovieSourceType movieSourceType() const { return sourceType_; }
    /// Whether prepareToPlay starts playback on its own.
    void setShouldAutoplay(bool autoplay) { shouldAutoplay_ = autoplay; }
    bool shouldAutoplay() const { return shouldAutoplay_; }
    // Accepted for the callers' sake: there is no video here.
    void setControlStyle(ControlStyle style) { controlStyle_ = style; }
    ControlStyle controlStyle() const { return controlStyle_; }
    void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    bool isFullscreen() const { return fullscreen_; }
    /// Where video would go: zero-sized and hidden, as an audio stream has nothing to show. Made on first
    /// use (main thread).
    const ui::ViewPtr& view();

    /// Opens the content (paused unless shouldAutoplay); nothing without content.
    void prepareToPlay();
    bool isPreparedToPlay() const { return prepared_; }
    /// Play and pause need content; stop always works.
    void play();
    void pause();
    void stop();
    PlaybackState playbackState() const { return state_; }
    /// LoadState bits: playable once audio flows, stalled while the stream buffers.
    unsigned loadState() const { return loadState_; }

    /// 0 ... 1; values outside are clamped, NaN is ignored.
    void setVolume(float volume);
    float volume() const { return volume_; }

    /// Empty until the stream names a title; then one item with key kMetadataKeyTitle.
    const std::vector<MetadataItem>& timedMetadata() const { return timedMetadata_; }

    /// Public for make_shared; use shared().
    struct Token {};
    explicit StreamPlayer(Token);

private:
    struct Engine;

    void attachEngine();
    void open(bool startPaused);
    void titleChanged(const std::string& rawTitle);
    void streamEnded(const std::string& reason);
    void updateLoadState();
    void setState(PlaybackState state);
    void resetStream();

    std::unique_ptr<Engine> engine_;
    ui::ViewPtr view_;
    std::optional<foundation::URL> contentURL_;
    MovieSourceType sourceType_ = MovieSourceType::Unknown;
    ControlStyle controlStyle_ = ControlStyle::Embedded;
    bool shouldAutoplay_ = true;
    bool fullscreen_ = false;
    bool prepared_ = false;
    bool audioFlowed_ = false;
    bool bufferingStalled_ = false;
    PlaybackState state_ = PlaybackState::Stopped;
    unsigned loadState_ = LoadState::Unknown;
    float volume_ = 1;
    std::optional<std::string> lastTitle_;
    std::vector<MetadataItem> timedMetadata_;
};

} // namespace media
