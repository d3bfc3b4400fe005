#pragma once

#include "platform/media/StreamPlayer.h"

#include <memory>

/// The holder of the process's one stream player.
class Player {
public:
    Player() = delete;

    /// Made on first use, under a one-time guard that is safe against concurrent first use; never
    /// released or replaced, so the stream keeps playing after a now-playing screen has closed.
    static std::shared_ptr<media::StreamPlayer> streamPlayer();
};
