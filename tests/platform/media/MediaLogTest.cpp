/*
 * Checks where a log line ends up, stderr by default and the sink while one is set, by writing one
 * line before, one during and one after.
 */
#include "platform/media/MediaLog.h"

#include "tests/support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(MediaLog, LinesGoToStderrUnlessASinkTakesThem) {
    std::vector<std::string> taken;
    media_test::StderrCapture captured;
    media::MediaLog::write("Stream http://127.0.0.1/a.mp3 could not be played: connection refused");
    media::MediaLog::setSink([&](const std::string& line) { taken.push_back(line); });
    media::MediaLog::write("to the sink");
    // An empty function takes the sink away, so later lines no longer reach the local vector.
    media::MediaLog::setSink({});
    media::MediaLog::write("back on stderr");
    EXPECT_EQ(captured.text(),
              "Stream http://127.0.0.1/a.mp3 could not be played: connection refused\nback on stderr\n");
    EXPECT_EQ(taken, std::vector<std::string>{"to the sink"});
}

} // namespace
