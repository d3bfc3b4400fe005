#include "tests/support/SpawnedProcess.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// The line of `output` that starts with `prefix`, without it; empty when there is none.
std::string lineAfter(const std::string& output, const std::string& prefix) {
    const std::size_t start = output.find(prefix);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + prefix.size();
    return output.substr(from, output.find('\n', from) - from);
}

/// Runs the walk with `arguments` on a virtual X display of its own; what it printed.
media_test::CommandResult runWalk(const std::string& xvfbRun, const std::vector<std::string>& arguments) {
    char scratchTemplate[] = "/tmp/zemo-window-walk-XXXXXX";
    if (!mkdtemp(scratchTemplate))
        return {};
    const std::string scratch = scratchTemplate;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        setenv(name, scratch.c_str(), 1);
    setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    // The X and GL libraries keep what they allocate until the process ends; that is not this test's matter.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);

    std::vector<std::string> command = {xvfbRun, "-a", "-s", "-screen 0 800x800x24", PLAYER_WINDOW_WALK};
    command.insert(command.end(), arguments.begin(), arguments.end());
    media_test::CommandResult result = media_test::runCommand(command, 90);
    std::filesystem::remove_all(scratch);
    return result;
}

// The real window on a virtual X display: the walk clicks the first station of the list with the mouse and
// waits for the now-playing screen. No sound and no network are needed.
TEST(PlayerWindowTest, ClickingAStationOpensItsNowPlayingScreen) {
    const std::optional<std::string> xvfbRun = media_test::findExecutable("xvfb-run");
    if (!xvfbRun)
        GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps.sh installs it)";
    const media_test::CommandResult result = runWalk(*xvfbRun, {});

    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(lineAfter(result.output, "walk: window \"ZEMO Wave\" shows "), "") << result.output;
    const std::string clicked = lineAfter(result.output, "walk: clicking ");
    ASSERT_NE(clicked, "") << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: now playing screen "), clicked) << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: ended with "), "0") << result.output;
}

// Under a window manager, with another client holding the focus, a real click through the X server into
// the list both focuses the player and opens the station.
TEST(PlayerWindowTest, TheClickIntoAnUnfocusedWindowLands) {
    for (const char* program : {"xvfb-run", "openbox", "xdotool", "xmessage", "xprop"}) {
        if (!media_test::findExecutable(program))
            GTEST_SKIP() << program << " is missing (scripts/install-deps.sh installs it)";
    }
    const media_test::CommandResult result =
        runWalk(*media_test::findExecutable("xvfb-run"), {"--unfocused"});

    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("walk: window without the focus\n"), std::string::npos) << result.output;
    const std::string clicked = lineAfter(result.output, "walk: clicking ");
    ASSERT_NE(clicked, "") << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: now playing screen "), clicked) << result.output;
    EXPECT_NE(result.output.find("walk: the click gave the window the focus\n"), std::string::npos)
        << result.output;
}

// The keyboard road in the real window: Down and Return open the first station, Escape goes back, Ctrl+Q
// closes the window as the window manager's close does.
TEST(PlayerWindowTest, TheKeyboardOpensAStationGoesBackAndCloses) {
    const std::optional<std::string> xvfbRun = media_test::findExecutable("xvfb-run");
    if (!xvfbRun)
        GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps.sh installs it)";
    const media_test::CommandResult result = runWalk(*xvfbRun, {"--keys"});

    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string chosen = lineAfter(result.output, "walk: pressing Down and Return on ");
    ASSERT_NE(chosen, "") << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: now playing screen "), chosen) << result.output;
    EXPECT_NE(result.output.find("walk: back on the list\n"), std::string::npos) << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: ended with "), "0") << result.output;
}

} // namespace
