/*
 * Points the session bus address at a socket that does not exist and drives the media controls and
 * the player all the same. The controls may say once that they are unavailable, and the player has
 * to go through its states as usual.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/media/MediaLog.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/media/StreamPlayer.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(NoSessionBusTest, MediaControlsWriteOneDebugLineAndEverythingElseWorks) {
    ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zemo-wave-test-bus", 1);
    // The sink is in place before either centre is first used, so the line about the bus lands
    // here.
    std::vector<std::string> lines;
    media::MediaLog::setSink([&](const std::string& line) { lines.push_back(line); });

    auto& infoCenter = media::NowPlayingInfoCenter::defaultCenter();
    auto& commandCenter = media::RemoteCommandCenter::sharedCommandCenter();
    commandCenter.setEventHandler([](const media::RemoteControlEvent&) {});
    infoCenter.setNowPlayingInfo(foundation::Dictionary{{media::kMediaItemPropertyTitle, "Title"}});
    infoCenter.setNowPlayingInfo(std::nullopt);
    commandCenter.setRaiseHandler([] {});
    commandCenter.setQuitHandler({});
    EXPECT_FALSE(infoCenter.nowPlayingInfo());

    // Five calls on two centres came before this, and together they may write one line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Media controls unavailable: ", 0), 0u) << lines[0];

    // The player does not depend on the bus.
    auto player = media::StreamPlayer::shared();
    EXPECT_EQ(lines.size(), 1u) << lines.back(); // the player took every option
    player->setContentURL(foundation::URL::withString("http://127.0.0.1:9/none.mp3"));
    player->play();
    // The main loop has not been run since play(), so the player is still waiting for audio.
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Interrupted);
    player->stop();
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Stopped);
    dispatch::RunLoop::main().runFor(0.1);
    // The sink refers to a local vector and must be gone before that vector is.
    media::MediaLog::setSink({});
}

} // namespace
