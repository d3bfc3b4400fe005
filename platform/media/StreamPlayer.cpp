#include "platform/media/StreamPlayer.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLog.h"
#include "platform/media/StreamTitle.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mpv/client.h>
#include <strings.h>
#include <vector>

namespace media {
namespace {

// Catalogue addresses reach mpv, which also opens devices and special sources (av://, fd://, ...):
// only ordinary streams and local files are handed on.
bool isPlayableScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "file";
}

// For debug lines: without user name, password, query or fragment, which may carry a station's token.
std::string describe(const foundation::URL& url) {
    std::string text = url.absoluteString();
    text = text.substr(0, text.find_first_of("?#"));
    const std::size_t authority = text.find("://");
    if (authority != std::string::npos) {
        const std::size_t start = authority + 3;
        const std::size_t end = std::min(text.find('/', start), text.size());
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
    setOption(handle, "network-timeout", "15");
    if (const char* output = std::getenv("ZEMO_AUDIO_OUTPUT"); output && *output) {
        setOption(handle, "ao", output);
    }
    if (mpv_initialize(handle) < 0) {
        MediaLog::write("Stream player unavailable: libmpv could not be initialised");
        mpv_terminate_destroy(handle);
        return nullptr;
    }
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
    std::int64_t currentEntry = -1; // main thread only, like the fields below
    bool currentEntryStarted = false;

    ~Engine() {
        mpv_set_wakeup_callback(handle, nullptr, nullptr);
        mpv_terminate_destroy(handle);
    }

    // Called on an mpv thread: must not call into mpv, only schedule one drain on the main queue.
    static void wakeup(void* context) {
        auto* engine = static_cast<Engine*>(context);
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
                return;
            }
            dispatchEvent(player, *event);
        }
    }

    // Events are drained late: those of an entry replaced since then are dropped, so a stream that failed
    // before the switch does not stop the next one, nor lend it its title.
    static void dispatchEvent(StreamPlayer& player, const mpv_event& event) {
        if (event.event_id == MPV_EVENT_START_FILE) {
            const auto* start = static_cast<const mpv_event_start_file*>(event.data);
            if (start->playlist_entry_id == player.engine_->currentEntry) {
                player.engine_->currentEntryStarted = true;
            }
            return;
        }
        if (event.event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            if (end->playlist_entry_id != player.engine_->currentEntry) {
                return;
            }
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                player.streamEnded(std::string("could not be played: ") + mpv_error_string(end->error));
            } else if (end->reason == MPV_END_FILE_REASON_EOF) {
                player.streamEnded("ended");
            }
            return;
        }
        if (event.event_id != MPV_EVENT_PROPERTY_CHANGE) {
            return;
        }
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        const std::string name = property->name;
        if (name == "metadata" && property->format == MPV_FORMAT_NODE &&
            player.engine_->currentEntryStarted) {
            if (const mpv_node* title = findTitle(*static_cast<const mpv_node*>(property->data))) {
                player.titleChanged(title->u.string);
            }
        } else if (property->format == MPV_FORMAT_FLAG) {
            const bool flag = *static_cast<const int*>(property->data) != 0;
            if (name == "core-idle" && !flag && player.prepared_) {
                player.audioFlowed_ = true;
            } else if (name == "paused-for-cache") {
                player.bufferingStalled_ = flag;
            }
            player.updateLoadState();
        }
    }

    void setFlag(const char* name, bool value) {
        int flag = value ? 1 : 0;
        mpv_set_property(handle, name, MPV_FORMAT_FLAG, &flag);
    }

    /// Replaces what plays; remembers the new playlist entry to tell its events from older ones.
    void load(const std::string& url) {
        const char* arguments[] = {"loadfile", url.c_str(), "replace", nullptr};
        mpv_node result;
        currentEntry = -1;
        currentEntryStarted = false;
        if (mpv_command_ret(handle, arguments, &result) < 0) {
            return;
        }
        if (result.format == MPV_FORMAT_NODE_MAP) {
            for (int i = 0; i < result.u.list->num; ++i) {
                if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                    result.u.list->values[i].format == MPV_FORMAT_INT64) {
                    currentEntry = result.u.list->values[i].u.int64;
                }
            }
        }
        mpv_free_node_contents(&result);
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
    dispatch::once(flag, [] {
        player = std::make_shared<StreamPlayer>(Token{});
        player->attachEngine();
    });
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
}

const ui::ViewPtr& StreamPlayer::view() {
    if (!view_) {
        view_ = ui::View::create();
        view_->setHidden(true);
    }
    return view_;
}

void StreamPlayer::setContentURL(std::optional<foundation::URL> url) {
    if (url == contentURL_) {
        return;
    }
    if (prepared_) {
        engine_->command({"stop"});
        resetStream();
        setState(PlaybackState::Stopped);
    }
    contentURL_ = std::move(url);
}

void StreamPlayer::prepareToPlay() {
    if (!prepared_) {
        open(!shouldAutoplay_);
        if (prepared_ && shouldAutoplay_) {
            setState(PlaybackState::Playing);
        }
    }
}

void StreamPlayer::open(bool startPaused) {
    if (!engine_ || !contentURL_) {
        return;
    }
    if (!isPlayableScheme(contentURL_->scheme())) {
        MediaLog::write("Stream " + describe(*contentURL_) + " not played: unsupported address");
        return;
    }
    engine_->setFlag("pause", startPaused);
    engine_->load(contentURL_->absoluteString());
    prepared_ = true;
}

void StreamPlayer::play() {
    if (!engine_ || !contentURL_) {
        return;
    }
    if (!prepared_) {
        open(false);
        if (!prepared_) {
            return;
        }
    }
    engine_->setFlag("pause", false);
    setState(PlaybackState::Playing);
}

void StreamPlayer::pause() {
    if (!engine_ || !contentURL_) {
        return;
    }
    engine_->setFlag("pause", true);
    setState(PlaybackState::Paused);
}

void StreamPlayer::stop() {
    if (prepared_) {
        engine_->command({"stop"});
    }
    resetStream();
    setState(PlaybackState::Stopped);
}

void StreamPlayer::setVolume(float volume) {
    if (std::isnan(volume)) {
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (engine_) {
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
    if (!prepared_ || title == lastTitle_) {
        return;
    }
    lastTitle_ = title;
    timedMetadata_ = {MetadataItem(kMetadataKeyTitle, std::move(title))};
    foundation::NotificationCenter::defaultCenter().post(kMoviePlayerTimedMetadataUpdatedNotification,
                                                         shared_from_this());
}

void StreamPlayer::streamEnded(const std::string& reason) {
    if (contentURL_) {
        MediaLog::write("Stream " + describe(*contentURL_) + " " + reason);
    }
    // The next play opens the stream again.
    prepared_ = false;
    audioFlowed_ = false;
    bufferingStalled_ = false;
    updateLoadState();
}

void StreamPlayer::updateLoadState() {
    if (!prepared_ || !audioFlowed_) {
        loadState_ = LoadState::Unknown;
    } else {
        loadState_ =
            LoadState::Playable | (bufferingStalled_ ? LoadState::Stalled : LoadState::PlaythroughOK);
    }
}

void StreamPlayer::setState(PlaybackState state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    foundation::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackStateDidChangeNotification,
                                                         shared_from_this());
}

void StreamPlayer::resetStream() {
    prepared_ = false;
    audioFlowed_ = false;
    bufferingStalled_ = false;
    loadState_ = LoadState::Unknown;
    lastTitle_.reset();
    timedMetadata_.clear();
}

} // namespace media
