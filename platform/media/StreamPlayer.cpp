#include "platform/media/StreamPlayer.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLog.h"
#include "platform/media/StreamProblem.h"
#include "platform/media/StreamTitle.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mpv/client.h>
#include <sstream>
#include <strings.h>
#include <utility>
#include <vector>

namespace media {
namespace {

// Catalogue addresses reach mpv, which also opens devices and special sources (av://, fd://, ...):
// only ordinary streams and local files are handed on.
bool isPlayableScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "file";
}

bool isNetworkScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

// The audio libraries print their device errors straight to stderr, a screenful per attempt; the player
// says in one line of its own that there is no device.
void silentAudioLibraryError(const char*, int, const char*, int, const char*, ...) {}

// The reason a failed entry ends with: what the engine's end code says, else the problem its log named.
std::string endReason(int error, const std::optional<std::string>& loggedProblem) {
    switch (error) {
    case MPV_ERROR_UNKNOWN_FORMAT:
        return "not an audio stream";
    case MPV_ERROR_AO_INIT_FAILED:
        return "no audio device";
    case MPV_ERROR_NOTHING_TO_PLAY:
        return "no audio in the stream";
    default:
        break;
    }
    return loggedProblem ? *loggedProblem : mpv_error_string(error);
}

// For debug lines: without user name, password, query or fragment, which may carry a station's token.
std::string describe(const foundation::URL& url) {
    std::string text = url.absoluteString();
    // Query and fragment are cut first, so a slash or @ inside them cannot confuse the search
    // below.
    text = text.substr(0, text.find_first_of("?#"));
    const std::size_t authority = text.find("://");
    if (authority != std::string::npos) {
        const std::size_t start = authority + 3;
        const std::size_t end = std::min(text.find('/', start), text.size());
        // Only an @ before the first slash ends a login: u:p@host/live becomes host/live, while
        // host/a@b stays whole. Searching backwards takes the last such @, so a password that
        // contains one is removed completely.
        if (const std::size_t at = text.rfind('@', end); at != std::string::npos && at >= start) {
            text.erase(start, at + 1 - start);
        }
    }
    return text;
}

const mpv_node* findTitle(const mpv_node& metadata) {
    if (metadata.format != MPV_FORMAT_NODE_MAP) {
        return nullptr;
    }
    const mpv_node_list* map = metadata.u.list;
    // The names are the outer loop, so icy-title wins over title wherever each stands in the map.
    // The result points into the event's own data and is valid only until the next
    // mpv_wait_event().
    for (const char* wanted : {"icy-title", "title"}) {
        for (int i = 0; i < map->num; ++i) {
            if (strcasecmp(map->keys[i], wanted) == 0 && map->values[i].format == MPV_FORMAT_STRING) {
                return &map->values[i];
            }
        }
    }
    return nullptr;
}

void setOption(mpv_handle* handle, const char* name, const char* value) {
    // A refused option is logged and start-up goes on.
    if (mpv_set_option_string(handle, name, value) < 0) {
        MediaLog::write(std::string("Stream player option not accepted: ") + name + "=" + value);
    }
}

mpv_handle* createHandle() {
    // libmpv refuses to start unless numbers are formatted the C way.
    if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        !numeric || std::strcmp(numeric, "C") != 0) {
        std::setlocale(LC_NUMERIC, "C");
    }
    mpv_handle* handle = mpv_create();
    if (!handle) {
        MediaLog::write("Stream player unavailable: libmpv could not be created");
        return nullptr;
    }
    setOption(handle, "config", "no");
    setOption(handle, "terminal", "no");
    setOption(handle, "input-terminal", "no");
    setOption(handle, "input-default-bindings", "no");
    setOption(handle, "load-scripts", "no");
    setOption(handle, "ytdl", "no");
    setOption(handle, "vid", "no");
    setOption(handle, "video", "no");
    setOption(handle, "audio-display", "no");
    setOption(handle, "idle", "yes");
    setOption(handle, "cache", "yes");
    // Radio never seeks, yet what was played stays cached for seeking back, up to 200 MB (the forward
    // cache's free space is lent to it), and the demuxer indexes every packet, up to 1 MB: a long
    // session would grow by 37 KB a second. A few seconds are kept back, no more: a new title takes
    // effect when playback reaches the packet it came with, and the decoder reads ahead of playback.
    setOption(handle, "demuxer-max-back-bytes", "512KiB");
    setOption(handle, "demuxer-donate-buffer", "no");
    setOption(handle, "demuxer-lavf-o", "indexmem=16384");
    setOption(handle, "network-timeout", "30");
    // Certificates are checked like the URL sessions do: the system's CA store or SSL_CERT_FILE.
    setOption(handle, "tls-verify", "yes");
    if (const char* output = std::getenv("ZEMO_AUDIO_OUTPUT"); output && *output) {
        setOption(handle, "ao", output);
    }
    snd_lib_error_set_handler(&silentAudioLibraryError);
    if (mpv_initialize(handle) < 0) {
        MediaLog::write("Stream player unavailable: libmpv could not be initialised");
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    mpv_request_log_messages(handle, "warn");
    mpv_observe_property(handle, 0, "metadata", MPV_FORMAT_NODE);
    mpv_observe_property(handle, 0, "core-idle", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, 0, "paused-for-cache", MPV_FORMAT_FLAG);
    return handle;
}

} // namespace

/// The mpv instance and the bridge from its event thread to the main queue.
struct StreamPlayer::Engine {
    mpv_handle* handle = nullptr;
    dispatch::QueuePtr mainQueue;
    std::weak_ptr<StreamPlayer> owner;
    std::atomic<bool> drainScheduled{false};
    // Main thread only, like the fields below. A playlist (.pls, .m3u) is replaced by its entries: the
    // content is every entry from firstEntry to lastEntry.
    std::int64_t firstEntry = -1;
    std::int64_t lastEntry = -1;
    bool entryStarted = false;
    bool coreIdle = true;
    bool pausedForCache = false;
    std::optional<std::string> loggedProblem;
    /// The content's end, told once the log lines queued with it have been read: they name its reason.
    std::optional<mpv_event_end_file> pendingEnd;

    ~Engine() {
        // The callback holds a raw pointer to this Engine, so it is removed before the handle and
        // the Engine go.
        mpv_set_wakeup_callback(handle, nullptr, nullptr);
        mpv_terminate_destroy(handle);
    }

    // Called on an mpv thread: must not call into mpv, only schedule one drain on the main queue.
    static void wakeup(void* context) {
        auto* engine = static_cast<Engine*>(context);
        // A burst of wake-ups leads to one block on the queue: only the call that turns the flag
        // from false to true posts it. The block holds the player weakly, so it neither keeps it
        // alive nor touches it once gone.
        if (engine->drainScheduled.exchange(true)) {
            return;
        }
        engine->mainQueue->async([owner = engine->owner] {
            if (auto player = owner.lock(); player && player->engine_) {
                player->engine_->drain(*player);
            }
        });
    }

    void drain(StreamPlayer& player) {
        drainScheduled = false;
        while (true) {
            const mpv_event* event = mpv_wait_event(handle, 0);
            if (event->event_id == MPV_EVENT_NONE) {
                if (pendingEnd) {
                    tellEnd(player, *std::exchange(pendingEnd, std::nullopt));
                }
                return;
            }
            dispatchEvent(player, *event);
        }
    }

    bool isCurrent(std::int64_t entry) const {
        return firstEntry >= 0 && entry >= firstEntry && entry <= lastEntry;
    }

    // Events are drained late: those of an entry replaced since then are dropped, so a stream that failed
    // before the switch does not stop the next one, nor lend it its title.
    static void dispatchEvent(StreamPlayer& player, const mpv_event& event) {
        Engine& engine = *player.engine_;
        switch (event.event_id) {
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* message = static_cast<const mpv_event_log_message*>(event.data);
            if (!engine.loggedProblem && engine.firstEntry >= 0) {
                engine.loggedProblem = StreamProblem::fromLogLine(message->text);
            }
            return;
        }
        case MPV_EVENT_START_FILE: {
            const auto* start = static_cast<const mpv_event_start_file*>(event.data);
            if (engine.isCurrent(start->playlist_entry_id)) {
                engine.entryStarted = true;
            }
            return;
        }
        case MPV_EVENT_END_FILE:
            engine.entryEnded(*static_cast<const mpv_event_end_file*>(event.data));
            return;
        case MPV_EVENT_PROPERTY_CHANGE:
            engine.propertyChanged(player, *static_cast<const mpv_event_property*>(event.data));
            return;
        default:
            return;
        }
    }

    void entryEnded(const mpv_event_end_file& end) {
        if (!isCurrent(end.playlist_entry_id)) {
            return;
        }
        if (end.reason == MPV_END_FILE_REASON_REDIRECT && end.playlist_insert_num_entries > 0) {
            firstEntry = end.playlist_insert_id;
            lastEntry = end.playlist_insert_id + end.playlist_insert_num_entries - 1;
            entryStarted = false;
            return;
        }
        // mpv goes on with the playlist's next entry by itself.
        if (end.playlist_entry_id < lastEntry &&
            (end.reason == MPV_END_FILE_REASON_EOF || end.reason == MPV_END_FILE_REASON_ERROR)) {
            return;
        }
        pendingEnd = end;
    }

    void tellEnd(StreamPlayer& player, const mpv_event_end_file& end) {
        if (end.reason == MPV_END_FILE_REASON_ERROR) {
            player.entryEnded(endReason(end.error, loggedProblem), true);
        } else if (end.reason == MPV_END_FILE_REASON_EOF) {
            player.entryEnded(loggedProblem.value_or("the server ended the stream"), false);
        } else if (end.reason == MPV_END_FILE_REASON_REDIRECT) {
            player.entryEnded("empty playlist", true);
        }
    }

    void propertyChanged(StreamPlayer& player, const mpv_event_property& property) {
        const std::string name = property.name;
        if (name == "metadata" && property.format == MPV_FORMAT_NODE && entryStarted) {
            if (const mpv_node* title = findTitle(*static_cast<const mpv_node*>(property.data))) {
                player.titleChanged(title->u.string);
            }
            return;
        }
        if (property.format != MPV_FORMAT_FLAG) {
            return;
        }
        const bool flag = *static_cast<const int*>(property.data) != 0;
        if (name == "core-idle") {
            coreIdle = flag;
        } else if (name == "paused-for-cache") {
            pausedForCache = flag;
        } else {
            return;
        }
        if (!coreIdle && !pausedForCache) {
            // What was logged before the audio came is no reason for a later end.
            loggedProblem.reset();
        }
        if (entryStarted) {
            player.playbackFlagsChanged(coreIdle, pausedForCache);
        }
    }

    void setFlag(const char* name, bool value) {
        int flag = value ? 1 : 0;
        mpv_set_property(handle, name, MPV_FORMAT_FLAG, &flag);
    }

    /// Replaces what plays; remembers the new playlist entry to tell its events from older ones.
    void load(const std::string& url) {
        forget();
        // Read for each stream, as the URL sessions do for each task.
        const char* certificates = std::getenv("SSL_CERT_FILE");
        mpv_set_property_string(handle, "tls-ca-file", certificates ? certificates : "");
        const char* arguments[] = {"loadfile", url.c_str(), "replace", nullptr};
        mpv_node result;
        if (mpv_command_ret(handle, arguments, &result) < 0) {
            return;
        }
        if (result.format == MPV_FORMAT_NODE_MAP) {
            for (int i = 0; i < result.u.list->num; ++i) {
                if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                    result.u.list->values[i].format == MPV_FORMAT_INT64) {
                    firstEntry = lastEntry = result.u.list->values[i].u.int64;
                }
            }
        }
        mpv_free_node_contents(&result);
    }

    /// Stops what plays; its late events are dropped.
    void unload() {
        forget();
        command({"stop"});
    }

    void forget() {
        pendingEnd.reset();
        firstEntry = lastEntry = -1;
        entryStarted = false;
        coreIdle = true;
        pausedForCache = false;
        loggedProblem.reset();
    }

    void command(std::initializer_list<const char*> words) {
        std::vector<const char*> arguments(words);
        arguments.push_back(nullptr);
        mpv_command(handle, arguments.data());
    }
};

std::shared_ptr<StreamPlayer> StreamPlayer::shared() {
    // mpv's threads post to the main queue until the player goes: the queue must be made first, so that
    // it is destroyed last.
    dispatch::mainQueue();
    foundation::NotificationCenter::defaultCenter();
    static std::once_flag flag;
    static std::shared_ptr<StreamPlayer> player;
    dispatch::once(flag, [] { player = std::make_shared<StreamPlayer>(Token{}); });
    return player;
}

StreamPlayer::StreamPlayer(Token) {}

StreamPlayer::~StreamPlayer() = default;

void StreamPlayer::attachEngine() {
    mpv_handle* handle = createHandle();
    if (!handle) {
        return;
    }
    engine_ = std::make_unique<Engine>();
    engine_->handle = handle;
    engine_->mainQueue = dispatch::mainQueue();
    engine_->owner = weak_from_this();
    mpv_set_wakeup_callback(handle, &Engine::wakeup, engine_.get());
    if (volume_ != 1) {
        double percent = static_cast<double>(volume_) * 100.0;
        mpv_set_property(handle, "volume", MPV_FORMAT_DOUBLE, &percent);
    }
}

bool StreamPlayer::hasEngine() {
    if (!engine_ && !engineAttempted_) {
        engineAttempted_ = true;
        attachEngine();
    }
    return engine_ != nullptr;
}

const ui::ViewPtr& StreamPlayer::view() {
    if (!view_) {
        view_ = ui::View::create();
        view_->setHidden(true);
    }
    return view_;
}

bool StreamPlayer::isLive() const {
    return contentURL_ && isNetworkScheme(contentURL_->scheme());
}

void StreamPlayer::setContentURL(std::optional<foundation::URL> url) {
    if (url == contentURL_) {
        return;
    }
    unload();
    resetStream();
    setStatus(StreamStatus::Idle);
    contentURL_ = std::move(url);
}

void StreamPlayer::prepareToPlay() {
    if (prepared_ || !contentURL_ || !hasEngine()) {
        return;
    }
    if (shouldAutoplay_) {
        startPlaying();
        return;
    }
    // Play says why an address cannot be played.
    if (!isPlayableScheme(contentURL_->scheme())) {
        return;
    }
    // A live stream is not downloaded before it is played: play would start on stale audio.
    if (!isLive()) {
        load(true);
    }
    prepared_ = true;
}

void StreamPlayer::play() {
    if (!contentURL_ || !hasEngine()) {
        return;
    }
    switch (status_) {
    case StreamStatus::Opening:
    case StreamStatus::Playing:
    case StreamStatus::Stalled:
    case StreamStatus::Reconnecting:
        return;
    default:
        startPlaying();
    }
}

void StreamPlayer::startPlaying() {
    if (!isPlayableScheme(contentURL_->scheme())) {
        fail("could not be played", "unsupported address");
        return;
    }
    reconnectAttempt_ = 0;
    prepared_ = true;
    setStatus(StreamStatus::Opening);
    if (loaded_ && !isLive()) {
        engine_->setFlag("pause", false);
        armNoDataTimer();
    } else {
        load();
    }
}

void StreamPlayer::load(bool startPaused) {
    engine_->setFlag("pause", startPaused);
    engine_->load(contentURL_->absoluteString());
    loaded_ = true;
    ++timerGeneration_;
    if (!startPaused) {
        armNoDataTimer();
    }
}

void StreamPlayer::unload() {
    if (engine_ && loaded_) {
        engine_->unload();
    }
    loaded_ = false;
}

void StreamPlayer::pause() {
    if (!contentURL_ || !hasEngine()) {
        return;
    }
    switch (status_) {
    case StreamStatus::Idle:
    case StreamStatus::Ended:
    case StreamStatus::Failed:
    case StreamStatus::Paused:
        return;
    default:
        break;
    }
    // A live stream is closed while paused: nothing is downloaded, and play resumes live.
    if (isLive()) {
        unload();
    } else {
        engine_->setFlag("pause", true);
    }
    setStatus(StreamStatus::Paused);
}

void StreamPlayer::stop() {
    unload();
    resetStream();
    setStatus(StreamStatus::Idle);
}

void StreamPlayer::setVolume(float volume) {
    // NaN has to go first, since clamping would let it through and it would compare as changed on
    // each call.
    if (std::isnan(volume)) {
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (engine_) {
        // mpv counts in percent: 0.25 becomes 25, and 1.5 is clamped to 1 and becomes 100. The
        // value is sent even when unchanged; the notification goes out only for a real change.
        double percent = static_cast<double>(volume) * 100.0;
        mpv_set_property(engine_->handle, "volume", MPV_FORMAT_DOUBLE, &percent);
    }
    if (volume != volume_) {
        volume_ = volume;
        foundation::NotificationCenter::defaultCenter().post(kStreamPlayerVolumeDidChangeNotification,
                                                             shared_from_this());
    }
}

void StreamPlayer::titleChanged(const std::string& rawTitle) {
    std::string title = StreamTitle::decode(rawTitle);
    if (!loaded_ || title == lastTitle_) {
        return;
    }
    lastTitle_ = title;
    timedMetadata_ = {MetadataItem(kMetadataKeyTitle, std::move(title))};
    foundation::NotificationCenter::defaultCenter().post(kMoviePlayerTimedMetadataUpdatedNotification,
                                                         shared_from_this());
}

void StreamPlayer::playbackFlagsChanged(bool coreIdle, bool pausedForCache) {
    const bool audioFlows = !coreIdle && !pausedForCache;
    switch (status_) {
    case StreamStatus::Opening:
    case StreamStatus::Stalled:
    case StreamStatus::Reconnecting:
        if (audioFlows) {
            if (status_ == StreamStatus::Reconnecting) {
                log("reopened");
            }
            reconnectAttempt_ = 0;
            setStatus(StreamStatus::Playing);
        }
        return;
    case StreamStatus::Playing:
        if (pausedForCache) {
            setStatus(StreamStatus::Stalled);
            armNoDataTimer();
        }
        return;
    default:
        return;
    }
}

void StreamPlayer::entryEnded(const std::string& reason, bool failed) {
    loaded_ = false;
    switch (status_) {
    case StreamStatus::Opening:
        fail("could not be played", reason);
        return;
    case StreamStatus::Playing:
    case StreamStatus::Stalled:
        if (!isLive() && !failed) {
            break;
        }
        streamDropped(reason);
        return;
    case StreamStatus::Reconnecting:
        reopenAfterBackOff(reason);
        return;
    default:
        return;
    }
    log("ended");
    prepared_ = false;
    failureReason_ = "ended";
    setStatus(StreamStatus::Ended);
}

void StreamPlayer::streamDropped(const std::string& reason) {
    unload();
    log("dropped: " + reason + "; reopening");
    setStatus(StreamStatus::Reconnecting);
    reopenAfterBackOff(reason);
}

void StreamPlayer::reopenAfterBackOff(const std::string& reason) {
    unload();
    if (reconnectAttempt_ >= timings_.reconnectDelays.size()) {
        fail("could not be reopened", reason);
        return;
    }
    const double delay = timings_.reconnectDelays[reconnectAttempt_++];
    const std::uint64_t generation = ++timerGeneration_;
    dispatch::mainQueue()->after(delay, [weakSelf = weak_from_this(), generation] {
        auto self = weakSelf.lock();
        if (self && self->timerGeneration_ == generation && self->status_ == StreamStatus::Reconnecting) {
            self->load();
        }
    });
}

void StreamPlayer::fail(const std::string& verb, const std::string& reason) {
    unload();
    prepared_ = false;
    log(verb + ": " + reason);
    failureReason_ = reason;
    setStatus(StreamStatus::Failed);
}

void StreamPlayer::armNoDataTimer() {
    const std::uint64_t generation = timerGeneration_;
    dispatch::mainQueue()->after(timings_.noDataTimeout, [weakSelf = weak_from_this(), generation] {
        if (auto self = weakSelf.lock(); self && self->timerGeneration_ == generation) {
            self->noDataTimeoutPassed();
        }
    });
}

void StreamPlayer::noDataTimeoutPassed() {
    std::ostringstream reason;
    reason << "no audio for " << timings_.noDataTimeout << " s";
    switch (status_) {
    case StreamStatus::Opening:
        fail("could not be played", reason.str());
        return;
    case StreamStatus::Stalled:
        streamDropped(reason.str());
        return;
    case StreamStatus::Reconnecting:
        reopenAfterBackOff(reason.str());
        return;
    default:
        return;
    }
}

void StreamPlayer::setStatus(StreamStatus status) {
    if (status == status_) {
        return;
    }
    status_ = status;
    ++timerGeneration_;
    if (status != StreamStatus::Failed && status != StreamStatus::Ended) {
        failureReason_.clear();
    }
    PlaybackState state = PlaybackState::Stopped;
    loadState_ = LoadState::Unknown;
    switch (status) {
    case StreamStatus::Playing:
        state = PlaybackState::Playing;
        loadState_ = LoadState::Playable | LoadState::PlaythroughOK;
        break;
    case StreamStatus::Stalled:
        state = PlaybackState::Interrupted;
        loadState_ = LoadState::Playable | LoadState::Stalled;
        break;
    case StreamStatus::Opening:
    case StreamStatus::Reconnecting:
        state = PlaybackState::Interrupted;
        break;
    case StreamStatus::Paused:
        state = PlaybackState::Paused;
        break;
    case StreamStatus::Idle:
    case StreamStatus::Ended:
    case StreamStatus::Failed:
        break;
    }
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto self = shared_from_this();
    center.post(kStreamPlayerStatusDidChangeNotification, self);
    if (state != state_) {
        state_ = state;
        center.post(kMoviePlayerPlaybackStateDidChangeNotification, self);
    }
}

void StreamPlayer::log(const std::string& what) const {
    if (contentURL_) {
        MediaLog::write("Stream " + describe(*contentURL_) + " " + what);
    }
}

void StreamPlayer::resetStream() {
    prepared_ = false;
    reconnectAttempt_ = 0;
    lastTitle_.reset();
    timedMetadata_.clear();
}

} // namespace media
