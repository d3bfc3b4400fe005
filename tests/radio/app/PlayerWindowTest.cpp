#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SpawnedProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <thread>
#include <unistd.h>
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

/// Runs the walk with `arguments` under `launcher` (none: as it is); what it printed.
media_test::CommandResult runWalkUnder(const std::vector<std::string>& launcher,
                                       const std::vector<std::string>& arguments) {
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

    std::vector<std::string> command = launcher;
    command.push_back(PLAYER_WINDOW_WALK);
    command.insert(command.end(), arguments.begin(), arguments.end());
    media_test::CommandResult result = media_test::runCommand(command, 90);
    std::filesystem::remove_all(scratch);
    return result;
}

/// Runs the walk with `arguments` on a virtual X display of its own; what it printed.
media_test::CommandResult runWalk(const std::string& xvfbRun, const std::vector<std::string>& arguments) {
    return runWalkUnder({xvfbRun, "-a", "-s", "-screen 0 800x800x24"}, arguments);
}

/// A headless sway showing one output at twice the scale, in a runtime folder of its own. Sway refuses to
/// run as root, so a root test runs it as nobody.
class HeadlessSway {
public:
    static constexpr double kStartSeconds = 20;

    /// The compositor's socket name for WAYLAND_DISPLAY; empty, with the reason in `error`, when it did not
    /// come up.
    std::string start(std::string* error) {
        char folderTemplate[] = "/tmp/zemo-wayland-XXXXXX";
        if (!mkdtemp(folderTemplate)) {
            *error = "no scratch folder";
            return {};
        }
        folder_ = folderTemplate;
        const std::string config = folder_ + "/config";
        std::ofstream(config) << "output HEADLESS-1 resolution 1000x1400 scale 2\n";
        std::vector<std::string> command = {*media_test::findExecutable("sway"), "-c", config};
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
                chown(config.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                *error = "cannot hand the runtime folder to nobody";
                return {};
            }
            command.insert(command.begin(), {*media_test::findExecutable("setpriv"),
                                             "--reuid=" + std::to_string(nobody->pw_uid),
                                             "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"});
        }
        const test_support::ScopedEnvironment home("HOME", folder_);
        const test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", folder_);
        const test_support::ScopedEnvironment backends("WLR_BACKENDS", "headless");
        const test_support::ScopedEnvironment devices("WLR_LIBINPUT_NO_DEVICES", "1");
        const test_support::ScopedEnvironment renderer("WLR_RENDERER", "pixman");
        process_ = media_test::SpawnedProcess::start(command, folder_ + "/sway.log", error);
        if (!process_)
            return {};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
        while (std::chrono::steady_clock::now() < deadline && process_->isRunning()) {
            for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
                const std::string name = entry.path().filename();
                if (name.starts_with("wayland-") && entry.is_socket())
                    return name;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        *error = "sway did not come up";
        return {};
    }

    const std::string& folder() const { return folder_; }

    ~HeadlessSway() {
        process_.reset();
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

private:
    std::string folder_;
    std::optional<media_test::SpawnedProcess> process_;
};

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

// On a Wayland compositor (headless sway) at twice the scale: the window is drawn at the compositor's scale,
// and keys typed through the compositor (wtype) reach it: Down and Return open the first station, Escape
// goes back, Ctrl+Q closes the window.
TEST(PlayerWindowTest, OnAWaylandCompositorTheWindowTakesItsScaleAndItsKeys) {
    for (const char* program : {"sway", "wtype", "setpriv"}) {
        if (!media_test::findExecutable(program))
            GTEST_SKIP() << program << " is missing (scripts/install-deps.sh installs it)";
    }
    HeadlessSway sway;
    std::string error;
    const std::string display = sway.start(&error);
    ASSERT_NE(display, "") << error;
    const test_support::ScopedEnvironment wayland("WAYLAND_DISPLAY", display);
    const test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", sway.folder());
    const test_support::ScopedEnvironment x11("DISPLAY", std::nullopt);
    const media_test::CommandResult result = runWalkUnder({}, {"--wayland"});

    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string chosen = lineAfter(result.output, "walk: pressing Down and Return on ");
    ASSERT_NE(chosen, "") << result.output;
    EXPECT_EQ(lineAfter(result.output, "walk: now playing screen "), chosen) << result.output;
    EXPECT_NE(result.output.find("walk: back on the list\n"), std::string::npos) << result.output;
    // Whatever room the compositor gives the window, it has two device pixels a point each way.
    int scale = 0, width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    const std::string shown = lineAfter(result.output, "walk: window on ");
    ASSERT_EQ(std::sscanf(shown.c_str(), "wayland at scale %d, %dx%d points in %dx%d pixels", &scale, &width,
                          &height, &pixelWidth, &pixelHeight),
              5)
        << result.output;
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(pixelWidth, 2 * width);
    EXPECT_EQ(pixelHeight, 2 * height);
    EXPECT_EQ(lineAfter(result.output, "walk: ended with "), "0") << result.output;
}

} // namespace
