/*
 * Routes the commands of the MPRIS service to the handlers the application sets: raise and quit
 * have their own, the others become remote-control events for one event handler. Creating the
 * singleton hooks it into the service and tells the application how to find out whether something
 * plays. Each setter stores its handler before it starts the service.
 */
#include "platform/media/RemoteCommandCenter.h"

#include "platform/media/MprisService.h"
#include "platform/media/StreamPlayer.h"
#include "platform/ui/application/Application.h"

#include <utility>

namespace media {
namespace {

// Has no default, so compilers can warn about a new command that is not mapped. receive() deals
// with Raise and Quit before it calls this.
EventSubtype subtypeOf(MprisCommand command) {
    switch (command) {
    case MprisCommand::Play:
        return EventSubtype::RemoteControlPlay;
    case MprisCommand::Pause:
        return EventSubtype::RemoteControlPause;
    case MprisCommand::Stop:
        return EventSubtype::RemoteControlStop;
    case MprisCommand::PlayPause:
        return EventSubtype::RemoteControlTogglePlayPause;
    case MprisCommand::Next:
        return EventSubtype::RemoteControlNextTrack;
    case MprisCommand::Previous:
        return EventSubtype::RemoteControlPreviousTrack;
    case MprisCommand::Raise:
    case MprisCommand::Quit:
        break;
    }
    return EventSubtype::None;
}

} // namespace

RemoteCommandCenter& RemoteCommandCenter::sharedCommandCenter() {
    static RemoteCommandCenter center;
    return center;
}

// The command handler is only stored here. It must not run before the constructor returns, since
// sharedCommandCenter() would re-enter the initialisation of its own static.
RemoteCommandCenter::RemoteCommandCenter() {
    // Both are process-long singletons, and the handler runs on the main queue only.
    MprisService::shared().setCommandHandler(
        [](MprisCommand command) { sharedCommandCenter().receive(command); });
    // The toggle (the desktop's usual media key) becomes play or pause from what the stream does; a stream
    // still opening or reopening counts as playing, so the key stops it.
    ui::Application::sharedApplication()->setIsPlayingQuery([] {
        // StreamPlayer reports Opening, Stalled and Reconnecting all as Interrupted; Paused and
        // Stopped give false.
        const PlaybackState state = StreamPlayer::shared()->playbackState();
        return state == PlaybackState::Playing || state == PlaybackState::Interrupted;
    });
}

void RemoteCommandCenter::setEventHandler(EventHandler handler) {
    eventHandler_ = std::move(handler);
    MprisService::shared().start();
}

void RemoteCommandCenter::setRaiseHandler(std::function<void()> handler) {
    raiseHandler_ = std::move(handler);
    MprisService::shared().start();
    // An empty handler withdraws the offer again.
    MprisService::shared().setCanRaise(static_cast<bool>(raiseHandler_));
}

void RemoteCommandCenter::setQuitHandler(std::function<void()> handler) {
    quitHandler_ = std::move(handler);
    MprisService::shared().start();
    MprisService::shared().setCanQuit(static_cast<bool>(quitHandler_));
}

// Raise and Quit return even when they have no handler, so they never reach the event handler as
// events of subtype None.
void RemoteCommandCenter::receive(MprisCommand command) {
    if (command == MprisCommand::Raise) {
        if (raiseHandler_) {
            raiseHandler_();
        }
        return;
    }
    if (command == MprisCommand::Quit) {
        if (quitHandler_) {
            quitHandler_();
        }
        return;
    }
    if (eventHandler_) {
        eventHandler_(RemoteControlEvent{EventType::RemoteControl, subtypeOf(command)});
    }
}

} // namespace media
