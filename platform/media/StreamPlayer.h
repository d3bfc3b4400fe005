#pragma once

#include "platform/foundation/URL.h"
#include "platform/media/MetadataItem.h"
#include "platform/ui/views/View.h"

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
/// Posted (sender: the player) whenever status() changes.
inline constexpr const char* kStreamPlayerStatusDidChangeNotification =
    "ZemoStreamPlayerStatusDidChangeNotification";
/// Posted (sender: the player) after setVolume changed volume().
inline constexpr const char* kStreamPlayerVolumeDidChangeNotification =
    "ZemoStreamPlayerVolumeDidChangeNotification";

enum class MovieSourceType : std::int64_t { Unknown = 0, File = 1, Streaming = 2 };
/// Stopped: nothing open (never started, stopped, failed or ended). Playing: audio plays. Paused: paused on
/// request. Interrupted: asked to play, no audio yet (opening, stalled or reopening); a toggle pauses it.
enum class PlaybackState : std::int64_t { Stopped = 0, Playing = 1, Paused = 2, Interrupted = 3 };
enum class ControlStyle : std::int64_t { None = 0, Embedded = 1, Fullscreen = 2 };

/// Bits of StreamPlayer::loadState().
struct LoadState {
    enum : unsigned { Unknown = 0, Playable = 1, PlaythroughOK = 2, Stalled = 4 };
};

/// What the stream really does.
enum class StreamStatus {
    Idle,         ///< no content opened, or stopped
    Opening,      ///< asked to play, waiting for the first audio
    Playing,      ///< audio plays
    Stalled,      ///< it played, and now waits for data
    Reconnecting, ///< it dropped and is being reopened
    Paused,       ///< paused on request; a live stream is closed meanwhile
    Ended,        ///< a file reached its end
    Failed,       ///< could not be played or reopened: see failureReason()
};

/// How long the player waits for audio and how it reopens a stream that dropped.
struct StreamTimings {
    /// Waits before each reopening of a stream that dropped; after the last one the stream has failed.
    std::vector<double> reconnectDelays{1, 2, 4, 8, 16, 32};
    /// This long without audio, opening or stalled, counts as no answer or as a drop.
    double noDataTimeout = 10;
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
    StreamStatus status() const { return status_; }
    /// Why the stream failed (or "ended"); empty in every other status.
    const std::string& failureReason() const { return failureReason_; }

    /// Replaces the waits and the back-off; takes effect with the next wait.
    void setTimings(StreamTimings timings) { timings_ = std::move(timings); }
    const StreamTimings& timings() const { return timings_; }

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
    /// Makes the engine on the first request that needs one (loading libmpv, out of the launch's way);
    /// false when it cannot be made, which is tried once.
    bool hasEngine();
    bool isLive() const;
    /// Asks the engine for the content afresh and waits for audio.
    void load(bool startPaused = false);
    void unload();
    void startPlaying();
    void titleChanged(const std::string& rawTitle);
    void entryEnded(const std::string& reason, bool failed);
    void playbackFlagsChanged(bool coreIdle, bool pausedForCache);
    void streamDropped(const std::string& reason);
    void reopenAfterBackOff(const std::string& reason);
    void fail(const std::string& verb, const std::string& reason);
    void noDataTimeoutPassed();
    void armNoDataTimer();
    void setStatus(StreamStatus status);
    void resetStream();
    void log(const std::string& what) const;

    std::unique_ptr<Engine> engine_;
    bool engineAttempted_ = false;
    ui::ViewPtr view_;
    std::optional<foundation::URL> contentURL_;
    MovieSourceType sourceType_ = MovieSourceType::Unknown;
    ControlStyle controlStyle_ = ControlStyle::Embedded;
    bool shouldAutoplay_ = true;
    bool fullscreen_ = false;
    bool prepared_ = false;
    /// The engine holds the content (possibly paused).
    bool loaded_ = false;
    PlaybackState state_ = PlaybackState::Stopped;
    StreamStatus status_ = StreamStatus::Idle;
    std::string failureReason_;
    unsigned loadState_ = LoadState::Unknown;
    StreamTimings timings_;
    std::size_t reconnectAttempt_ = 0;
    /// Changes with every status change and every load: a timer that finds another value is stale.
    std::uint64_t timerGeneration_ = 0;
    float volume_ = 1;
    std::optional<std::string> lastTitle_;
    std::vector<MetadataItem> timedMetadata_;
};

} // namespace media
