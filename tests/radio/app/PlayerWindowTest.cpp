#include "tests/support/SpawnedProcess.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

/// The line of `output` that starts with `prefix`, without it; empty when there is none.
std::string lineAfter(const std::string& output, const std::string& prefix) {
    const std::size_t start = output.find(prefix);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + prefix.size();
    return output.substr(from, output.find('\n', from) - from);
}

// The real window on a virtual X display: the walk clicks the first station of the list with the mouse and
// waits for the now-playing screen. No sound and no network are needed.
TEST(PlayerWindowTest, ClickingAStationOpensItsNowPlayingScreen) {
    const std::optional<std::string> xvfbRun = media_test::findExecutable("xvfb-run");
    if (!xvfbRun)
        GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps.sh installs it)";
    char scratchTemplate[] = "/tmp/zemo-window-walk-XXXXXX";
    ASSERT_NE(mkdtemp(scratchTemplate), nullptr);
    const std::string scratch = scratchTemplate;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        setenv(name, scratch.c_str(), 1);
    setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    // The X and GL libraries keep what they allocate until the process ends; that is not this test's matter.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);

    const media_test::CommandResult result =
        media_test::runCommand({*xvfbRun, "-a", "-s", "-screen 0 800x800x24", PLAYER_WINDOW_WALK}, 90);
    std::filesystem::remove_all(scratch);

    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(lineAfter(result.output, "walk: window \"ZEMO Wave\" shows "), "") << result.output;
    const std::string clicked = lineAfter(result.output, "walk: clicking ");
    ASSERT_NE(clicked, "") << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: now playing screen "), clicked) << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: ended with "), "0") << result.output;
}

} // namespace
