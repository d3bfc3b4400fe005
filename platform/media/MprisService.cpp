/*
 * Publishes the player on the session bus and carries requests from the bus back to the main
 * thread. Main-thread setters edit Bus::pending under a mutex and signal an eventfd; the bus
 * thread wakes, copies pending into published and announces the properties that differ. In the
 * other direction, D-Bus handlers post to the main queue, where deliver calls the command handler.
 * If the bus thread ends with an exception, the service keeps the old Bus in lost_ and retries on
 * a timer until a new connection takes over its values.
 */
#include "platform/media/MprisService.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLog.h"
#include "platform/media/StreamPlayer.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <poll.h>
#include <sdbus-c++/sdbus-c++.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace media {
namespace {

constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr double kReconnectInterval = 1;

/// The values the bus shows; the main thread edits a pending copy, the bus thread publishes it.
struct PlayerProperties {
    std::string playbackStatus = "Stopped";
    MprisTrack track;
    double volume = 1;
    bool canRaise = false;
    bool canQuit = false;
};

std::string playbackStatusText(PlaybackState state) {
    switch (state) {
    case PlaybackState::Playing:
        return "Playing";
    case PlaybackState::Paused:
        return "Paused";
    // Opening, stalled or reopening: no audio plays, and none was paused.
    case PlaybackState::Interrupted:
    case PlaybackState::Stopped:
        break;
    }
    return "Stopped";
}

// An absent field differs from an empty string, so clearing a title counts as a change.
bool sameTrack(const MprisTrack& a, const MprisTrack& b) {
    return a.trackId == b.trackId && a.title == b.title && a.artist == b.artist && a.artURL == b.artURL;
}

// Absent fields are left out of the map instead of being sent empty; the track id is the one entry
// that is always there.
std::map<std::string, sdbus::Variant> metadataMap(const MprisTrack& track) {
    std::map<std::string, sdbus::Variant> metadata;
    metadata["mpris:trackid"] = sdbus::Variant(sdbus::ObjectPath(track.trackId));
    if (track.title) {
        metadata["xesam:title"] = sdbus::Variant(*track.title);
    }
    if (track.artist) {
        // MPRIS defines the artist as a list of strings, so the single name is wrapped in a
        // vector.
        metadata["xesam:artist"] = sdbus::Variant(std::vector<std::string>{*track.artist});
    }
    if (track.artURL) {
        metadata["mpris:artUrl"] = sdbus::Variant(*track.artURL);
    }
    return metadata;
}

} // namespace

// One connection with the thread that serves it. Once the thread runs, connection, object and
// published are its own; the main thread reaches it through pending, stopping and wakeFd.
struct MprisService::Bus {
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<sdbus::IObject> object;
    dispatch::QueuePtr mainQueue;
    int wakeFd = -1;
    std::thread thread;

    std::mutex mutex;
    PlayerProperties pending; // guarded by mutex
    bool stopping = false;    // guarded by mutex

    PlayerProperties published; // the bus thread's, once it runs

    ~Bus() {
        // The thread must be joined even if run has already returned, because destroying a
        // joinable std::thread terminates the process. A Bus dropped by a failed connect has no
        // thread and skips this.
        if (thread.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake();
            thread.join();
        }
        // Released only after the join, since run uses all three; the object goes before the
        // connection it was created on.
        object.reset();
        connection.reset();
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }

    void wake() const {
        const std::uint64_t one = 1;
        // An eventfd adds up what is written, so several wakes before one read merge into one.
        // Nothing is lost, because publishPending copies the whole state. The result can be
        // ignored: a full counter already wakes the thread.
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    // Main thread.
    template <typename Change> void update(Change&& change) {
        {
            std::lock_guard lock(mutex);
            // Runs before update returns, so callers may capture their locals by reference. Keep
            // it short, as the bus thread waits for the same mutex.
            change(pending);
        }
        wake();
    }

    // The handlers below run on the bus thread, which ends before the Bus goes: `this` stays valid.
    void post(MprisCommand command) const {
        // The closure holds only the command and looks the service up again, so it stays valid if
        // this Bus is replaced before the main queue runs it.
        mainQueue->async([command] { MprisService::shared().deliver(command); });
    }

    void registerInterfaces() {
        object = sdbus::createObject(*connection, kObjectPath);
        registerRoot();
        registerPlayer();
        // Must come last: it exports the interfaces with what has been registered up to here.
        object->finishRegistration();
    }

    void registerRoot() {
        object->registerMethod("Raise").onInterface(kRootInterface).implementedAs([this] {
            post(MprisCommand::Raise);
        });
        object->registerMethod("Quit").onInterface(kRootInterface).implementedAs([this] {
            post(MprisCommand::Quit);
        });
        // Getters read published without a lock because the thread that runs them is also the one
        // that changes it, in publishPending.
        object->registerProperty("CanQuit").onInterface(kRootInterface).withGetter([this] {
            return published.canQuit;
        });
        object->registerProperty("CanRaise").onInterface(kRootInterface).withGetter([this] {
            return published.canRaise;
        });
        object->registerProperty("HasTrackList").onInterface(kRootInterface).withGetter([] { return false; });
        object->registerProperty("Identity").onInterface(kRootInterface).withGetter([] {
            return std::string("ZEMO Wave");
        });
        object->registerProperty("DesktopEntry").onInterface(kRootInterface).withGetter([] {
            return std::string("zemo-wave");
        });
        object->registerProperty("SupportedUriSchemes").onInterface(kRootInterface).withGetter([] {
            return std::vector<std::string>{};
        });
        object->registerProperty("SupportedMimeTypes").onInterface(kRootInterface).withGetter([] {
            return std::vector<std::string>{};
        });
    }

    void registerPlayer() {
        const std::pair<const char*, MprisCommand> commands[] = {
            {"Play", MprisCommand::Play},           {"Pause", MprisCommand::Pause},
            {"PlayPause", MprisCommand::PlayPause}, {"Stop", MprisCommand::Stop},
            {"Next", MprisCommand::Next},           {"Previous", MprisCommand::Previous},
        };
        // Each handler takes its own copy of the command, because the array ends with this
        // function.
        for (const auto& [name, command] : commands) {
            object->registerMethod(name)
                .onInterface(kPlayerInterface)
                .implementedAs([this, command = command] { post(command); });
        }
        // A live stream cannot seek or open other addresses: accepted and ignored.
        object->registerMethod("Seek")
            .onInterface(kPlayerInterface)
            .withInputParamNames("Offset")
            .implementedAs([](std::int64_t) {});
        object->registerMethod("SetPosition")
            .onInterface(kPlayerInterface)
            .withInputParamNames("TrackId", "Position")
            .implementedAs([](sdbus::ObjectPath, std::int64_t) {});
        object->registerMethod("OpenUri")
            .onInterface(kPlayerInterface)
            .withInputParamNames("Uri")
            .implementedAs([](std::string) {});
        object->registerSignal("Seeked")
            .onInterface(kPlayerInterface)
            .withParameters<std::int64_t>("Position");

        object->registerProperty("PlaybackStatus").onInterface(kPlayerInterface).withGetter([this] {
            return published.playbackStatus;
        });
        object->registerProperty("Metadata").onInterface(kPlayerInterface).withGetter([this] {
            return metadataMap(published.track);
        });
        object->registerProperty("Volume")
            .onInterface(kPlayerInterface)
            .withGetter([this] { return published.volume; })
            .withSetter([this](const double& volume) {
                // NaN is dropped. Other values go to the player and not into published; the bus
                // shows the new volume once publishVolume has put it into pending.
                if (!std::isnan(volume)) {
                    mainQueue->async(
                        [volume] { StreamPlayer::shared()->setVolume(static_cast<float>(volume)); });
                }
            });
        // The rate is fixed: writes are discarded, and the minimum and maximum below equal the
        // value reported here.
        object->registerProperty("Rate")
            .onInterface(kPlayerInterface)
            .withGetter([] { return 1.0; })
            .withSetter([](const double&) {});
        object->registerProperty("Position").onInterface(kPlayerInterface).withGetter([] {
            return std::int64_t{0};
        });
        object->registerProperty("MinimumRate").onInterface(kPlayerInterface).withGetter([] { return 1.0; });
        object->registerProperty("MaximumRate").onInterface(kPlayerInterface).withGetter([] { return 1.0; });
        // Next and Previous are posted like the other commands although these flags read false, so
        // the command handler must expect them.
        for (const char* name : {"CanGoNext", "CanGoPrevious", "CanSeek"}) {
            object->registerProperty(name).onInterface(kPlayerInterface).withGetter([] { return false; });
        }
        for (const char* name : {"CanPlay", "CanPause", "CanControl"}) {
            object->registerProperty(name).onInterface(kPlayerInterface).withGetter([] { return true; });
        }
    }

    void run() {
        try {
            while (true) {
                // Drained before polling: messages the library has already read from the socket
                // would not make the descriptor readable again, and would wait for unrelated
                // traffic.
                while (connection->processPendingRequest()) {
                }
                // Fetched anew on each round, since the events to wait for and the timeout depend
                // on what the library has queued.
                const auto poll = connection->getEventLoopPollData();
                pollfd fds[2] = {{poll.fd, poll.events, 0}, {wakeFd, POLLIN, 0}};
                // After an interrupted poll, revents still holds the zeros set above, so the round
                // does nothing and the loop starts again.
                if (::poll(fds, 2, poll.getPollTimeout()) < 0 && errno != EINTR) {
                    throw std::system_error(errno, std::generic_category(), "poll");
                }
                if (fds[1].revents & POLLIN) {
                    std::uint64_t count;
                    // Reading resets the counter to zero; otherwise each later poll would return
                    // at once.
                    [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
                    if (!publishPending()) {
                        return;
                    }
                }
            }
        } catch (const std::exception& error) {
            // An exception leaving the thread function would terminate the process. The text is
            // built here because error ends with this block. An ordinary stop returns above
            // without posting, so tearing down a Bus starts no reconnection.
            mainQueue->async([line = std::string("Media controls stopped: ") + error.what()] {
                MediaLog::write(line);
                MprisService::shared().connectionLost();
            });
        }
    }

    /// False once the bus is to stop.
    bool publishPending() {
        PlayerProperties next;
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                return false;
            }
            // Copied so that comparing and sending happen unlocked and bus traffic does not hold
            // up a main-thread setter. Changes that cancel out between two wakes go unannounced:
            // Playing, Stopped, Playing yields no signal.
            next = pending;
        }
        std::vector<std::string> rootChanges;
        std::vector<std::string> playerChanges;
        if (next.canRaise != published.canRaise) {
            rootChanges.emplace_back("CanRaise");
        }
        if (next.canQuit != published.canQuit) {
            rootChanges.emplace_back("CanQuit");
        }
        if (next.playbackStatus != published.playbackStatus) {
            playerChanges.emplace_back("PlaybackStatus");
        }
        if (!sameTrack(next.track, published.track)) {
            playerChanges.emplace_back("Metadata");
        }
        if (next.volume != published.volume) {
            playerChanges.emplace_back("Volume");
        }
        // Must follow the comparisons and precede the signals: the library fills a signal with
        // values from the getters, which read published, so emitting first would send the old
        // ones.
        published = std::move(next);
        if (!rootChanges.empty()) {
            object->emitPropertiesChangedSignal(kRootInterface, rootChanges);
        }
        if (!playerChanges.empty()) {
            object->emitPropertiesChangedSignal(kPlayerInterface, playerChanges);
        }
        return true;
    }
};

MprisService& MprisService::shared() {
    // Whatever the bus thread uses must outlive the service, which joins that thread when the process
    // ends: the main queue, the notification centre and the library's own static connection that backs
    // every Variant (made by the first one).
    dispatch::mainQueue();
    foundation::NotificationCenter::defaultCenter();
    static const sdbus::Variant firstVariant(false);
    // Static objects are destroyed in reverse order of construction, so the service has to be
    // constructed after the others.
    static MprisService service;
    return service;
}

// Uses a short-lived connection of its own and touches no service state. Call it before start,
// because NameHasOwner does not tell another process's ownership from this one's.
bool MprisService::raiseRunningPlayer() {
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        connection = sdbus::createSessionBusConnection();
        auto daemon = sdbus::createProxy(*connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bool owned = false;
        daemon->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withArguments(std::string(kBusName))
            .storeResultsTo(owned);
        if (!owned) {
            return false;
        }
    } catch (const sdbus::Error&) {
        return false;
    }
    try {
        auto running = sdbus::createProxy(*connection, kBusName, kObjectPath);
        // The timeout limits how long a player that hangs can hold up the caller.
        running->callMethod("Raise").onInterface(kRootInterface).withTimeout(std::chrono::seconds(2));
    } catch (const sdbus::Error&) {
        // It runs but does not answer: still the one player of the session.
    }
    return true;
}

MprisService::MprisService() = default;

MprisService::~MprisService() = default;

void MprisService::start() {
    if (started_) {
        return;
    }
    // Set before the attempt, so a failed first connection is not tried again by a later call; the
    // timer in reconnectLater serves only connections that were made and then lost.
    started_ = true;
    connect(false);
}

bool MprisService::connect(bool quiet) {
    // Built in a local and moved to bus_ once the steps that report failure are done. An early
    // return thus leaves lost_ intact for the next attempt.
    auto bus = std::make_unique<Bus>();
    bus->mainQueue = dispatch::mainQueue();
    try {
        bus->connection = sdbus::createSessionBusConnection();
        bus->connection->requestName(kBusName);
        bus->registerInterfaces();
    } catch (const std::exception& error) {
        if (!quiet) {
            MediaLog::write(std::string("Media controls unavailable: ") + error.what());
        }
        return false;
    }
    bus->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (bus->wakeFd < 0) {
        MediaLog::write("Media controls unavailable: no event descriptor");
        return false;
    }
    if (lost_) {
        // What the lost connection showed is shown again on the new one.
        std::lock_guard lock(lost_->mutex);
        // Taken from pending, not published, so a change the old thread had not yet announced is
        // carried over.
        bus->pending = lost_->pending;
    }
    // Destroys the old Bus, which joins its finished thread.
    lost_.reset();
    bus_ = std::move(bus);
    // Needs bus_ in place, since its observers return early without one. It overwrites the
    // carried-over status and volume with the player's current ones.
    followPlayer();
    // No lock is needed before the thread starts. With both copies equal, the wake left over from
    // followPlayer finds no difference and sends no signal; clients read the initial values
    // through the getters.
    bus_->published = bus_->pending;
    bus_->thread = std::thread([bus = bus_.get()] { bus->run(); });
    return true;
}

void MprisService::connectionLost() {
    // Runs on the main queue, posted by the failing bus thread, so the Bus may already be gone by
    // then.
    if (!bus_) {
        return;
    }
    // Its thread has ended; it is kept for what it showed.
    lost_ = std::move(bus_);
    reconnectLater();
}

void MprisService::reconnectLater() {
    // The session bus may come back (a restarted desktop session, a restarted daemon): try again now
    // and then, quietly.
    dispatch::mainQueue()->after(kReconnectInterval, [] {
        MprisService& service = shared();
        // A failed attempt schedules the next one, so a single timer is pending at a time; the
        // chain ends once bus_ is set.
        if (!service.bus_ && !service.connect(true)) {
            service.reconnectLater();
        }
    });
}

bool MprisService::isConnected() const {
    return bus_ != nullptr;
}

void MprisService::setCommandHandler(std::function<void(MprisCommand)> handler) {
    commandHandler_ = std::move(handler);
}

void MprisService::setTrack(MprisTrack track) {
    if (bus_) {
        // Moving out of the captured parameter is sound because update runs the change exactly
        // once, before it returns.
        bus_->update([&](PlayerProperties& properties) { properties.track = std::move(track); });
    }
}

void MprisService::setCanRaise(bool canRaise) {
    if (bus_) {
        bus_->update([&](PlayerProperties& properties) { properties.canRaise = canRaise; });
    }
}

void MprisService::setCanQuit(bool canQuit) {
    if (bus_) {
        bus_->update([&](PlayerProperties& properties) { properties.canQuit = canQuit; });
    }
}

void MprisService::deliver(MprisCommand command) {
    // An empty handler drops the command.
    if (commandHandler_) {
        commandHandler_(command);
    }
}

// Runs for each new connection; assigning the tokens replaces those of the previous one.
void MprisService::followPlayer() {
    // The observers go with the service (their tokens are its members), so `this` outlives them.
    auto player = StreamPlayer::shared();
    // Ignores the notification and asks the player for its state, so the same closure also serves
    // for the direct call below.
    auto publishStatus = [this](const foundation::Notification&) {
        if (!bus_) {
            return;
        }
        const std::string status = playbackStatusText(StreamPlayer::shared()->playbackState());
        bus_->update([&](PlayerProperties& properties) { properties.playbackStatus = status; });
    };
    auto publishVolume = [this](const foundation::Notification&) {
        if (!bus_) {
            return;
        }
        const double volume = StreamPlayer::shared()->volume();
        bus_->update([&](PlayerProperties& properties) { properties.volume = volume; });
    };
    auto& center = foundation::NotificationCenter::defaultCenter();
    playbackObserver_ =
        center.addObserver(kMoviePlayerPlaybackStateDidChangeNotification, player, nullptr, publishStatus);
    volumeObserver_ =
        center.addObserver(kStreamPlayerVolumeDidChangeNotification, player, nullptr, publishVolume);
    // Fills pending with the current values, since a notification reports only later changes.
    publishStatus({});
    publishVolume({});
}

} // namespace media
