#pragma once

#include "platform/media/RemoteControlEvent.h"

#include <functional>

namespace media {

enum class MprisCommand;

/// Play, pause and the other requests of the desktop's media controls, handed to the UI layer as
/// remote-control events on the main queue. Main thread only.
class RemoteCommandCenter {
public:
    using EventHandler = std::function<void(const RemoteControlEvent&)>;

    static RemoteCommandCenter& sharedCommandCenter();

    RemoteCommandCenter(const RemoteCommandCenter&) = delete;
    RemoteCommandCenter& operator=(const RemoteCommandCenter&) = delete;

    /// Connects to the session bus on first use; empty drops the events.
    void setEventHandler(EventHandler handler);
    /// While set, the media controls offer to raise the window (CanRaise) or quit (CanQuit).
    void setRaiseHandler(std::function<void()> handler);
    void setQuitHandler(std::function<void()> handler);

private:
    RemoteCommandCenter();
    void receive(MprisCommand command);

    EventHandler eventHandler_;
    std::function<void()> raiseHandler_;
    std::function<void()> quitHandler_;
};

} // namespace media
