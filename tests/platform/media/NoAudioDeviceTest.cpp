/*
 * Plays a working loopback stream through ALSA with an empty configuration and expects the player
 * to end in the failed state. The environment has to be ready before the shared player is first
 * asked for. The main loop then runs until the failure, and what was printed is compared
 * afterwards.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/media/StreamPlayer.h"
#include "tests/support/LoopbackStreamServer.h"
#include "tests/support/SpawnedProcess.h"
#include "tests/support/StderrCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Its own process: the player picks its audio output once. An empty sound configuration stands for a
// machine without sound card, whatever this one has.
TEST(NoAudioDevice, AStreamFailsWithOneLineAndIsNeverShownAsPlaying) {
    if (!media_test::findExecutable("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    media_test::LoopbackStreamServer server;
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    const std::string config =
        (std::filesystem::temp_directory_path() / ("zemo-no-sound-" + std::to_string(::getpid()))).string();
    // Opening and closing the stream leaves an existing file with no content.
    std::ofstream(config).close();
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    ::setenv("ZEMO_AUDIO_OUTPUT", "alsa", 1);

    const std::string url = server.url(media_test::LoopbackStreamServer::kStreamPath);
    std::string printed;
    bool sawPlaying = false;
    {
        media_test::StderrCapture captured;
        auto player = media::StreamPlayer::shared();
        player->setContentURL(foundation::URL::withString(url));
        player->play();
        dispatch::RunLoop::main().runUntil(
            [&] {
                // Remembers a playing state seen at any evaluation, even if the player has left it
                // by the end.
                sawPlaying = sawPlaying || player->playbackState() == media::PlaybackState::Playing;
                return player->status() == media::StreamStatus::Failed;
            },
            10);
        EXPECT_EQ(player->status(), media::StreamStatus::Failed);
        EXPECT_EQ(player->failureReason(), "no audio device");
        player->stop();
        // Read while the capture is still in scope; the comparison below covers the whole text, so
        // a second line would fail it.
        printed = captured.text();
    }
    std::filesystem::remove(config);
    EXPECT_FALSE(sawPlaying);
    EXPECT_EQ(printed, "Stream " + url + " could not be played: no audio device\n");
}

} // namespace
