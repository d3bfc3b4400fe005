#pragma once

#include "platform/foundation/RuntimeObject.h"

#include <cstdint>
#include <memory>

namespace ui {

/// What a remote control (the desktop's media keys and players) asks for.
enum class RemoteControlEventSubtype : std::int64_t {
    None = 0,
    Play = 100,
    Pause = 101,
    Stop = 102,
    TogglePlayPause = 103,
    NextTrack = 104,
    PreviousTrack = 105,
};

/// A remote-control event as the media layer hands it to the first responder.
struct RemoteControlEvent {
    RemoteControlEventSubtype subtype = RemoteControlEventSubtype::None;
};

/// An object that can take the application's focus and receive remote-control events. Main thread only.
class Responder : public foundation::RuntimeObject {
public:
    ~Responder() override;

    /// False by default; a responder that wants the focus (and remote-control events) says true.
    virtual bool canBecomeFirstResponder() const { return false; }
    /// Takes the focus when canBecomeFirstResponder; the previous first responder resigns first.
    virtual bool becomeFirstResponder();
    /// Gives the focus up when the receiver holds it; always true here.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    /// The responder behind this one, to which the events it leaves go; none by default.
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    /// Remote-control events start at the first responder; the base hands them to the next responder.
    virtual void remoteControlReceivedWithEvent(const RemoteControlEvent& event);
};

/// The application's first responder; held weakly, so none once it has gone.
std::shared_ptr<Responder> firstResponder();

} // namespace ui
