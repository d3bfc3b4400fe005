/*
 * Fetches the shared stream player once and keeps it in a static pointer for later callers.
 */
#include "radio/model/Player.h"

#include "platform/dispatch/Queue.h"

#include <mutex>

std::shared_ptr<media::StreamPlayer> Player::streamPlayer() {
    static std::once_flag flag;
    static std::shared_ptr<media::StreamPlayer> player;
    dispatch::once(flag, [] { player = media::StreamPlayer::shared(); });
    return player;
}
