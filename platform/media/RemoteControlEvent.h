#pragma once

#include <cstdint>

namespace media {

/// Kinds of event; remote-control events come from the desktop's media controls.
enum class EventType : std::int64_t { Touches = 0, Motion = 1, RemoteControl = 2 };

enum class EventSubtype : std::int64_t {
    None = 0,
    RemoteControlPlay = 100,
    RemoteControlPause = 101,
    RemoteControlStop = 102,
    RemoteControlTogglePlayPause = 103,
    RemoteControlNextTrack = 104,
    RemoteControlPreviousTrack = 105,
};

/// One request from the media controls, as the responder chain receives it.
struct RemoteControlEvent {
    EventType type = EventType::RemoteControl;
    EventSubtype subtype = EventSubtype::None;
};

} // namespace media
