/*
 * Runs the media controls against a private session bus and looks at them from outside, with
 * playerctl and dbus-send as the desktop's side. Information set on the centres or the shared
 * player has to show up in the output of those programs, and requests sent by them have to come
 * back as events on the main thread. Because the programs are separate processes, each check polls
 * or runs the main loop until the effect arrives or a time limit passes. The bus and a temporary
 * cache folder are shared by the whole suite.
 */
#include "platform/media/RemoteCommandCenter.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/media/MediaItemArtwork.h"
#include "platform/media/MediaLog.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/StreamPlayer.h"
#include "tests/support/SessionBusFixture.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using media::EventSubtype;
using media_test::SessionBusFixture;

/// Polls playerctl until its output passes `done` (the bus thread answers on its own; no loop to pump).
std::string playerctlUntil(const std::vector<std::string>& arguments,
                           const std::function<bool(const std::string&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string output;
    while (std::chrono::steady_clock::now() < deadline) {
        output = SessionBusFixture::playerctl(arguments).output;
        if (done(output)) {
            break;
        }
        // Artwork files are written off the main thread and published from the main queue.
        dispatch::RunLoop::main().runFor(0.05);
    }
    // After five seconds the last output is returned as it is, without an error, so callers
    // compare it again and a failed test shows what playerctl really printed.
    return output;
}

// Waits for an exact match, which works because the fixture's output is compared without a
// trailing newline.
std::string playerctlUntil(const std::vector<std::string>& arguments, const std::string& expected) {
    return playerctlUntil(arguments, [&](const std::string& output) { return output == expected; });
}

// Sleeps between attempts and does not run the main loop, so it suits only conditions that the bus
// thread can fulfil alone. The condition is tested before the deadline, hence at least once.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// playerctl takes the part of the bus name after "org.mpris.MediaPlayer2." as the player name. The
// request stands last, where the event test picks it up as its trace label.
std::vector<std::string> playerctlCommand(const std::string& request) {
    return {"playerctl", "-p", "zemo_wave", request};
}

// Calls the method directly and so bypasses playerctl's own checks. With --print-reply, dbus-send
// waits for the answer, and its exit code tells whether the call succeeded. The method name sits
// at index 5 and its arguments follow, already in dbus-send's "type:value" form.
std::vector<std::string> playerMethodCall(const std::string& method,
                                          const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {"dbus-send",
                                        "--session",
                                        "--print-reply",
                                        "--dest=org.mpris.MediaPlayer2.zemo_wave",
                                        "/org/mpris/MediaPlayer2",
                                        "org.mpris.MediaPlayer2.Player." + method};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

/// Silence, as an 8 kHz, 8-bit mono WAV file.
void writeSilentWav(const std::string& path, std::uint32_t seconds) {
    const std::uint32_t rate = 8000;
    // One mono 8-bit sample is one byte, so the size in bytes equals the number of samples: 30
    // seconds give 240000.
    const std::uint32_t size = rate * seconds;
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian whatever the host is, so the bytes go out lowest first: 8000,
    // which is 0x1F40, becomes 40 1F 00 00.
    auto word = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    out << "RIFF";
    // The RIFF size leaves out its own eight-byte header: 36 bytes of remaining headers plus the
    // samples, 240036 for 30 seconds.
    word(36 + size, 4);
    out << "WAVEfmt ";
    // The format chunk in order: its length, PCM, one channel, samples per second, bytes per
    // second, bytes per frame and bits per sample. The two rates are equal only because a frame is
    // one byte.
    word(16, 4), word(1, 2), word(1, 2), word(rate, 4), word(rate, 4), word(1, 2), word(8, 2);
    out << "data";
    word(size, 4);
    // Samples of 8 bits are unsigned in WAV, so silence is the middle value 0x80 and not zero.
    out << std::string(size, '\x80');
}

class RemoteCommandCenterTest : public ::testing::Test {
protected:
    // Whatever goes wrong here is only remembered, and SetUp turns it into a skip or a failure for
    // each test. The environment variables are set before any test touches the player or the
    // centres.
    static void SetUpTestSuite() {
        ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
        if (auto missing = SessionBusFixture::missingProgram()) {
            skipReason_ = *missing + " is not installed";
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "zemo-mpris-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so the pattern holds the
        // real path afterwards. If it fails, the folder stays empty and the teardown deletes
        // nothing.
        folder_ = ::mkdtemp(pattern.data()) ? pattern : "";
        ::setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
        bus_ = std::make_unique<SessionBusFixture>();
        std::string error;
        if (!bus_->start(&error)) {
            startError_ = error;
        }
    }

    static void TearDownTestSuite() {
        bus_.reset();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    void SetUp() override {
        if (skipReason_) {
            GTEST_SKIP() << skipReason_.value();
        }
        ASSERT_FALSE(startError_) << startError_.value();
        // The sink holds its own share of the vector, so a line logged late never reaches a
        // destroyed fixture.
        logLines_ = std::make_shared<std::vector<std::string>>();
        media::MediaLog::setSink([lines = logLines_](const std::string& line) { lines->push_back(line); });
    }

    void TearDown() override {
        media::MediaLog::setSink({});
        // The centre outlives the test, so a handler left here would receive the requests of the
        // next one.
        media::RemoteCommandCenter::sharedCommandCenter().setEventHandler({});
    }

    inline static std::unique_ptr<SessionBusFixture> bus_;
    inline static std::string folder_;
    inline static std::optional<std::string> skipReason_;
    inline static std::optional<std::string> startError_;
    std::shared_ptr<std::vector<std::string>> logLines_;
};

TEST_F(RemoteCommandCenterTest, NowPlayingInfoShowsInTheMediaControls) {
    // The two pixels differ, so reading back the second one shows that the file holds this image
    // in the right order.
    const auto image = graphics::Image::withPixels(2, 1, {0xFFFF0000, 0xFF00FF00});
    foundation::Dictionary info;
    info.set(media::kMediaItemPropertyArtist, "Die \u00c4rzte");
    info.set(media::kMediaItemPropertyTitle, "Schrei nach Liebe");
    info.set(media::kMediaItemPropertyArtwork, media::MediaItemArtwork::objectWithImage(image));
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(info);

    const std::vector<std::string> format = {
        "metadata", "--format", "{{mpris:trackid}}|{{xesam:artist}}|{{xesam:title}}|{{mpris:artUrl}}"};
    // Track 1 presumes that no info was published before, and this is the first test in the file
    // to do so. The text ends at the scheme because the name of the artwork file is not known in
    // advance.
    const std::string prefix = "'/org/zemo_wave/track/1'|Die \u00c4rzte|Schrei nach Liebe|file://";
    const std::string shown =
        playerctlUntil(format, [&](const std::string& output) { return output.rfind(prefix, 0) == 0; });
    ASSERT_EQ(shown.rfind(prefix, 0), 0u) << shown;
    const std::string artPath = shown.substr(prefix.size());
    EXPECT_EQ(artPath.rfind(folder_ + "/zemo-wave/artwork/", 0), 0u) << artPath;
    const auto written = graphics::Image::withContentsOfFile(artPath);
    ASSERT_NE(written, nullptr) << artPath;
    EXPECT_EQ(written->pixelAt(1, 0), 0xFF00FF00u);

    // A new title is a new track; the same image is not written again.
    info.set(media::kMediaItemPropertyTitle, "Westerland");
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(info);
    EXPECT_EQ(playerctlUntil(format, "'/org/zemo_wave/track/2'|Die \u00c4rzte|Westerland|file://" + artPath),
              "'/org/zemo_wave/track/2'|Die \u00c4rzte|Westerland|file://" + artPath);
    // A default-made directory iterator is the end, so the distance is the number of files: still
    // one after the second title.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ + "/zemo-wave/artwork"),
                            std::filesystem::directory_iterator()),
              1);

    // Without artwork the address goes; without info only the "no track" id is left.
    info.remove(media::kMediaItemPropertyArtwork);
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(info);
    EXPECT_EQ(playerctlUntil(format, "'/org/zemo_wave/track/2'|Die \u00c4rzte|Westerland|"),
              "'/org/zemo_wave/track/2'|Die \u00c4rzte|Westerland|");
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::nullopt);
    EXPECT_EQ(playerctlUntil(format, "'/org/mpris/MediaPlayer2/TrackList/NoTrack'|||"),
              "'/org/mpris/MediaPlayer2/TrackList/NoTrack'|||");
    EXPECT_TRUE(logLines_->empty());
}

TEST_F(RemoteCommandCenterTest, MediaControlRequestsArriveAsRemoteControlEventsOnTheMainThread) {
    auto events = std::make_shared<std::vector<media::RemoteControlEvent>>();
    auto onMainThread = std::make_shared<bool>(true);
    // The handler shares ownership of both results and refers to nothing on the test's stack, as
    // it stays set until TearDown.
    media::RemoteCommandCenter::sharedCommandCenter().setEventHandler(
        [events, onMainThread](const media::RemoteControlEvent& event) {
            *onMainThread = *onMainThread && dispatch::isMainThread();
            events->push_back(event);
        });
    // playerctl refuses next and previous itself (CanGoNext is false); media keys call the methods anyway.
    const std::pair<std::vector<std::string>, EventSubtype> requests[] = {
        {playerctlCommand("pause"), EventSubtype::RemoteControlPause},
        {playerctlCommand("play"), EventSubtype::RemoteControlPlay},
        {playerctlCommand("play-pause"), EventSubtype::RemoteControlTogglePlayPause},
        {playerctlCommand("stop"), EventSubtype::RemoteControlStop},
        {playerMethodCall("Next"), EventSubtype::RemoteControlNextTrack},
        {playerMethodCall("Previous"), EventSubtype::RemoteControlPreviousTrack},
    };
    for (const auto& [command, subtype] : requests) {
        // The last word is the request for playerctl and the full method name for dbus-send, as
        // these calls carry no arguments.
        SCOPED_TRACE(command.back());
        events->clear();
        EXPECT_EQ(media_test::runCommand(command, 5).exitCode, 0);
        // The command may finish before its event is delivered on the main thread, so the loop has
        // to run first. A timeout must end the test here, because front() on an empty vector is
        // undefined.
        ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return !events->empty(); }, 5));
        EXPECT_EQ(events->size(), 1u);
        EXPECT_EQ(static_cast<int>(events->front().type), 2);
        EXPECT_EQ(events->front().subtype, subtype);
    }
    // Pins the numbers behind the names: an enumerator inserted between these two would shift the
    // second one.
    EXPECT_EQ(static_cast<int>(EventSubtype::RemoteControlPlay), 100);
    EXPECT_EQ(static_cast<int>(EventSubtype::RemoteControlPreviousTrack), 105);
    EXPECT_TRUE(*onMainThread);

    // Seeking and opening addresses are accepted and ignored.
    events->clear();
    for (const auto& call : {playerMethodCall("Seek", {"int64:1000000"}),
                             playerMethodCall("SetPosition", {"objpath:/org/zemo_wave/track/1", "int64:0"}),
                             playerMethodCall("OpenUri", {"string:http://127.0.0.1/other.mp3"})}) {
        // Index 5 is the method name; the last element would be an argument here.
        SCOPED_TRACE(call[5]);
        EXPECT_EQ(media_test::runCommand(call, 5).exitCode, 0);
    }
    // An event that must not come needs time to show itself, so the loop runs for a moment before
    // the list is checked.
    dispatch::RunLoop::main().runFor(0.2);
    EXPECT_TRUE(events->empty());
}

TEST_F(RemoteCommandCenterTest, PlaybackStatusFollowsThePlayerWithChangeSignals) {
    const std::string file = folder_ + "/silence.wav";
    writeSilentWav(file, 30);
    auto player = media::StreamPlayer::shared();
    media::RemoteCommandCenter::sharedCommandCenter().setEventHandler(
        [](const media::RemoteControlEvent&) {});
    // Makes sure that the bus shows the starting state before the follower is launched, since the
    // follower prints the current status first and then one line per change.
    ASSERT_EQ(playerctlUntil({"status"}, "Stopped"), "Stopped");

    std::string error;
    auto follower = media_test::SpawnedProcess::startWithOutputPipe(
        {"playerctl", "-p", "zemo_wave", "status", "--follow"}, &error);
    ASSERT_TRUE(follower) << error;
    ASSERT_EQ(follower->readLine(5), "Stopped");

    // The player learns on the main loop that audio plays: it runs while the follower is read. Until
    // audio plays nothing does, which may show as Stopped on the way.
    auto nextStatus = [&](const std::string& passing = "") {
        std::optional<std::string> line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Keeps reading while there is no line or only the one to pass over: with "Stopped" given,
        // the lines Stopped, Playing yield Playing. After five seconds the result of the last read
        // is returned, possibly nothing, and the caller's comparison fails.
        while ((!line || line == passing) && std::chrono::steady_clock::now() < deadline) {
            dispatch::RunLoop::main().runFor(0.02);
            line = follower->readLine(0.02);
        }
        return line;
    };
    player->setContentURL(foundation::URL::fileURLWithPath(file));
    player->play();
    EXPECT_EQ(nextStatus(), "Playing");
    player->pause();
    EXPECT_EQ(nextStatus(), "Paused");
    player->play();
    EXPECT_EQ(nextStatus("Stopped"), "Playing");
    player->stop();
    EXPECT_EQ(nextStatus(), "Stopped");
    EXPECT_EQ(SessionBusFixture::playerctl({"status"}).output, "Stopped");

    // Volume is checked in both directions, first from the player to the bus and then from
    // playerctl back to the player. 0.25 and 0.5 are exact in binary, so comparing the float for
    // equality is sound.
    player->setVolume(0.25f);
    EXPECT_EQ(playerctlUntil({"volume"}, "0.250000"), "0.250000");
    EXPECT_EQ(SessionBusFixture::playerctl({"volume", "0.5"}).exitCode, 0);
    EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return player->volume() == 0.5f; }, 5));
    // The player is shared by the whole process, so the halved volume must not stay behind.
    player->setVolume(1);
}

TEST_F(RemoteCommandCenterTest, DescribesThePlayerHonestly) {
    media::RemoteCommandCenter::sharedCommandCenter().setEventHandler(
        [](const media::RemoteControlEvent&) {});
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(foundation::Dictionary{
        {media::kMediaItemPropertyArtist, "A"}, {media::kMediaItemPropertyTitle, "T"}});
    // Fetches all properties of one interface as dbus-send's printed text, which the next helper
    // searches. If the call fails, the lookups report "<missing>".
    auto getAll = [](const char* interface) {
        return media_test::runCommand({"dbus-send", "--session", "--print-reply",
                                       "--dest=org.mpris.MediaPlayer2.zemo_wave", "/org/mpris/MediaPlayer2",
                                       "org.freedesktop.DBus.Properties.GetAll",
                                       std::string("string:") + interface},
                                      5)
            .output;
    };
    auto property = [](const std::string& text, const std::string& name) {
        // The quotes belong to the search, otherwise "Rate" would also be found inside
        // "MinimumRate".
        const auto at = text.find("\"" + name + "\"");
        if (at == std::string::npos) {
            return std::string("<missing>");
        }
        // Skips the seven letters of "variant" and one space, then takes the rest of the line
        // without its padding: "variant       boolean false" gives "boolean false".
        const auto start = text.find("variant", at) + 8;
        std::string value = text.substr(start, text.find('\n', start) - start);
        while (!value.empty() && value.front() == ' ') {
            value.erase(0, 1);
        }
        return value;
    };
    const std::string root = getAll("org.mpris.MediaPlayer2");
    EXPECT_EQ(property(root, "Identity"), "string \"ZEMO Wave\"");
    EXPECT_EQ(property(root, "DesktopEntry"), "string \"zemo-wave\"");
    EXPECT_EQ(property(root, "CanQuit"), "boolean false");
    // No raise handler is set at this point; the same property is asked for again below, once
    // there is one.
    EXPECT_EQ(property(root, "CanRaise"), "boolean false");
    EXPECT_EQ(property(root, "HasTrackList"), "boolean false");

    const std::string player = getAll("org.mpris.MediaPlayer2.Player");
    for (const char* name : {"CanGoNext", "CanGoPrevious", "CanSeek"}) {
        EXPECT_EQ(property(player, name), "boolean false") << name;
    }
    for (const char* name : {"CanPlay", "CanPause", "CanControl"}) {
        EXPECT_EQ(property(player, name), "boolean true") << name;
    }
    EXPECT_EQ(property(player, "Rate"), "double 1");
    EXPECT_EQ(property(player, "MinimumRate"), "double 1");
    EXPECT_EQ(property(player, "MaximumRate"), "double 1");
    EXPECT_EQ(property(player, "Position"), "int64 0");
    // The artist is a list, and the helper reads one line only, so the opening of the array is all
    // that can be compared. A plain string would show up as "string" instead.
    EXPECT_EQ(property(player, "xesam:artist"), "array [") << player;

    // A raise hook makes the window raisable; the request reaches it on the main thread.
    auto raised = std::make_shared<bool>(false);
    media::RemoteCommandCenter::sharedCommandCenter().setRaiseHandler(
        [raised] { *raised = dispatch::isMainThread(); });
    EXPECT_TRUE(
        eventually([&] { return property(getAll("org.mpris.MediaPlayer2"), "CanRaise") == "boolean true"; }));
    media_test::runCommand({"dbus-send", "--session", "--print-reply",
                            "--dest=org.mpris.MediaPlayer2.zemo_wave", "/org/mpris/MediaPlayer2",
                            "org.mpris.MediaPlayer2.Raise"},
                           5);
    EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return *raised; }, 5));
    media::RemoteCommandCenter::sharedCommandCenter().setRaiseHandler({});
}

} // namespace
