#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace media {

/// What the desktop's media controls show of the current track.
struct MprisTrack {
    std::string trackId = "/org/mpris/MediaPlayer2/TrackList/NoTrack"; ///< a D-Bus object path
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> artURL;
};

/// Requests the desktop's media controls send.
enum class MprisCommand { Play, Pause, PlayPause, Stop, Next, Previous, Raise, Quit };

/// The player on the session bus (MPRIS, `org.mpris.MediaPlayer2.zemo_wave`). The bus is served on a
/// thread of its own, which only ever posts to the main queue; everything else is main thread only.
class MprisService {
public:
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.zemo_wave";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    static MprisService& shared();

    /// When another player of this session owns the bus name: asks it to raise its window and returns
    /// true. False without a session bus or such a player.
    static bool raiseRunningPlayer();

    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;
    ~MprisService();

    /// Connects on the first call. Without a session bus (or with the name taken) it writes a debug
    /// line and stays unconnected; every other call is then a no-op.
    void start();
    bool isConnected() const;

    /// Called on the main queue for each request from the bus.
    void setCommandHandler(std::function<void(MprisCommand)> handler);
    void setTrack(MprisTrack track);
    void setCanRaise(bool canRaise);
    void setCanQuit(bool canQuit);

private:
    struct Bus;

    MprisService();
    void deliver(MprisCommand command);
    void followPlayer();
    /// False when the bus cannot be reached; `quiet` leaves the media log alone then.
    bool connect(bool quiet);
    /// The bus went away: the service connects again as soon as it can.
    void connectionLost();
    void reconnectLater();

    std::unique_ptr<Bus> bus_;
    std::unique_ptr<Bus> lost_;
    bool started_ = false;
    std::function<void(MprisCommand)> commandHandler_;
    std::shared_ptr<void> playbackObserver_;
    std::shared_ptr<void> volumeObserver_;
};

} // namespace media
