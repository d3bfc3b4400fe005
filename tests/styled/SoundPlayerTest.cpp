/*
 * Covers the sound path from player to audio output in layers. SoundPlayer is tested against a
 * recording service that notes what it is asked to create and play, WAVFile against byte sequences
 * built in memory, and SoundMixer with short sample lists worked out by hand. The last tests run
 * the real service on SDL outputs chosen through environment variables, once writing the mix to a
 * file to be measured and once with no usable device.
 */
#include "styled/SoundPlayer.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "styled/StyledTransitionClasses.h"
#include "styled/SystemSoundService.h"
#include "styled/WAVFile.h"
#include "tests/support/ScopedEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace styled {
namespace {

using test_support::ScopedEnvironment;

/// Counts what reaches the platform; creation goes to the real WAV reader.
class RecordingSoundService : public SystemSoundService {
public:
    // Paths in the order they were requested, including those the reader then refuses.
    std::vector<std::string> created;
    std::vector<SystemSoundID> played;

    SystemSoundID createSystemSoundID(const std::string& path) override {
        created.push_back(path);
        // Identifiers come from the real reader, so a file that is no sound gets its genuine 0
        // here.
        return real_.createSystemSoundID(path);
    }
    // Deliberately not passed on: the player tests need no audio output.
    void playSystemSound(SystemSoundID identifier) override { played.push_back(identifier); }

private:
    WAVSystemSoundService real_;
};

class SoundPlayerTest : public ::testing::Test {
protected:
    // New for every test, so the counts start at zero. The fixture keeps its own reference to read
    // them after the player has used the shared service.
    std::shared_ptr<RecordingSoundService> service = std::make_shared<RecordingSoundService>();

    void SetUp() override {
        registerStyledTransitionClasses();
        SystemSoundService::setShared(service);
    }
    // The shared service is global state; without this the recorder would stay installed for the
    // tests that follow.
    void TearDown() override { SystemSoundService::setShared(nullptr); }

    static std::string printedBy(const std::function<void()>& action) {
        ::testing::internal::CaptureStdout();
        action();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(SoundPlayerTest, NewPlayerHasNoFileAndPlaysNothing) {
    SoundPlayer player;
    EXPECT_FALSE(player.filename());
    EXPECT_TRUE(player.enabled());
    // A missing filename is not a missing resource: nothing is printed, even though the player is
    // enabled.
    EXPECT_EQ(printedBy([&] { player.play(nullptr); }), "");
    EXPECT_TRUE(service->created.empty());
    EXPECT_TRUE(service->played.empty());
}

TEST_F(SoundPlayerTest, OneIdentifierPerFileSharedByAllPlayers) {
    auto first = foundation::ClassRegistry::shared().create("SoundPlayer");
    ASSERT_TRUE(first);
    EXPECT_FALSE(
        foundation::ClassRegistry::shared().setValueForKey(*first, "filename", std::string("click.wav")));
    EXPECT_FALSE(foundation::ClassRegistry::shared().perform(*first, "play:", nullptr));
    EXPECT_FALSE(foundation::ClassRegistry::shared().perform(*first, "play:", nullptr));
    SoundPlayer second;
    // A separate player, built without the registry, still causes no second creation, so the
    // identifier is kept per file and not per player.
    second.playSound("click.wav");

    ASSERT_EQ(service->created.size(), 1u);
    ASSERT_EQ(service->played.size(), 3u);
    EXPECT_NE(service->played[0], 0u);
    EXPECT_EQ(service->played[1], service->played[0]);
    EXPECT_EQ(service->played[2], service->played[0]);
}

TEST_F(SoundPlayerTest, TheRuntimePlaysANamedSoundAndRefusesAnythingButText) {
    auto& registry = foundation::ClassRegistry::shared();
    auto player = registry.create("SoundPlayer");
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->respondsToSelector("playSound:"));
    EXPECT_FALSE(registry.performWithValue(*player, "playSound:", foundation::Object("click.wav")));
    // In this test true means refused: first a number where text is needed, then a selector that
    // does not exist. Only the first call may reach the service, hence one played sound.
    EXPECT_TRUE(registry.performWithValue(*player, "playSound:", foundation::Number::withInteger(1)));
    EXPECT_TRUE(registry.performWithValue(*player, "playSounds:", foundation::Object("click.wav")));
    EXPECT_EQ(service->played.size(), 1u);
}

TEST_F(SoundPlayerTest, AFileThatIsNoSoundGetsZeroAndIsTriedAgain) {
    SoundPlayer player;
    player.playSound("Info.json");
    player.playSound("Info.json");
    // The resource exists but is no WAV file. Its 0 is not remembered, so the second call creates
    // again, and the 0 is still handed to the service for playing.
    EXPECT_EQ(service->created.size(), 2u);
    EXPECT_EQ(service->played, (std::vector<SystemSoundID>{0, 0}));
}

TEST_F(SoundPlayerTest, MissingResourcePrintsTheExactLine) {
    struct Case {
        const char* name;
        bool enabled;
        const char* printed;
    };
    // The name is looked up as given: "click" does not find click.wav. A disabled player neither
    // plays a sound that exists nor reports one that does not.
    const Case cases[] = {
        {"click", true, "Could not find sound file name `click`\n"},
        {"nothing-here.wav", true, "Could not find sound file name `nothing-here.wav`\n"},
        {"nothing-here.wav", false, ""},
        {"click.wav", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundPlayer player;
        player.setEnabled(c.enabled);
        EXPECT_EQ(printedBy([&] { player.playSound(c.name); }), c.printed);
    }
    EXPECT_TRUE(service->created.empty());
    EXPECT_TRUE(service->played.empty());
}

// Builds a two-channel WAV file at 8000 frames per second. The size declared in the data chunk and
// the number of bytes really appended are separate, so a cut short file can be made, and the two
// chunks can be swapped.
std::vector<std::uint8_t> wav(std::uint16_t format, std::uint16_t bits, std::uint32_t dataSize,
                              std::size_t dataPresent, bool formatFirst = true) {
    // WAV numbers are little-endian, low byte first: 8000, hex 1F40, is written as 40 1F.
    auto u16 = [](std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::vector<std::uint8_t>& out, std::uint32_t v) {
        u16(out, static_cast<std::uint16_t>(v));
        u16(out, static_cast<std::uint16_t>(v >> 16));
    };
    // Reads exactly four characters, which is why the format tag needs its trailing blank.
    auto tag = [](std::vector<std::uint8_t>& out, const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    std::vector<std::uint8_t> fmt, data;
    tag(fmt, "fmt ");
    // The length of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(fmt, 16);
    u16(fmt, format);
    u16(fmt, 2);
    u32(fmt, 8000);
    // Bytes per second, then bytes per frame: 16 bits in two channels give 32000 and 4.
    u32(fmt, 8000u * 2 * bits / 8);
    u16(fmt, static_cast<std::uint16_t>(2 * bits / 8));
    u16(fmt, bits);
    tag(data, "data");
    u32(data, dataSize);
    data.insert(data.end(), dataPresent, 0x11);
    std::vector<std::uint8_t> out;
    tag(out, "RIFF");
    // The overall size is left at 0, yet files built this way are expected to parse, so the reader
    // must not rely on this field.
    u32(out, 0);
    tag(out, "WAVE");
    const auto& a = formatFirst ? fmt : data;
    const auto& b = formatFirst ? data : fmt;
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

TEST(WAVFileTest, ReadsUncompressedFilesAndRejectsTheRest) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Empty means that parsing has to fail. Otherwise the number counts bytes of sample data:
        // 8 bytes of 16-bit stereo, two frames, are expected as 8.
        std::optional<std::size_t> samples;
    };
    // In the cut short case 100 bytes are declared and 10 present. A frame takes 4, so two whole
    // frames, 8 bytes, remain and the last 2 are dropped. The reader also requires the format
    // chunk to come before the data.
    const Case cases[] = {
        {"16-bit stereo", wav(1, 16, 8, 8), 8},
        {"float", wav(3, 32, 16, 16), 16},
        {"cut short data keeps whole frames", wav(1, 16, 100, 10), 8},
        {"compressed", wav(2, 4, 8, 8), std::nullopt},
        {"odd sample size", wav(1, 12, 8, 8), std::nullopt},
        {"data before format", wav(1, 16, 8, 8, false), std::nullopt},
        {"empty", {}, std::nullopt},
        {"not riff", std::vector<std::uint8_t>(64, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = WAVFile::parse(c.bytes);
        // Stops the test when only one side has a value, so the size below is compared only where
        // both exist.
        ASSERT_EQ(file.has_value(), c.samples.has_value());
        if (file) {
            EXPECT_EQ(file->samples.size(), *c.samples);
        }
    }
}

TEST(WAVFileTest, ServiceGivesZeroForFilesThatCannotBeRead) {
    WAVSystemSoundService service;
    const std::string path = ::testing::TempDir() + "styled-not-a-sound.wav";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the service opens the file.
    std::ofstream(path) << "RIFF....WAVEjunk";
    EXPECT_EQ(service.createSystemSoundID(path), 0u);
    EXPECT_EQ(service.createSystemSoundID(path + ".missing"), 0u);
    std::remove(path.c_str());
}

TEST(WAVFileTest, ServicePlaysOnTheDummyAudioDriver) {
    // SDL reads the driver name when its audio starts, so this has to come before the first sound
    // is played. The setting is not undone here.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto path = foundation::Bundle::mainBundle().pathForResource("click.wav", "");
    ASSERT_TRUE(path);
    WAVSystemSoundService service;
    const SystemSoundID identifier = service.createSystemSoundID(*path);
    ASSERT_NE(identifier, 0u);
    // Playing again while the first is still queued, and unknown identifiers, must be harmless.
    service.playSystemSound(identifier);
    service.playSystemSound(identifier);
    service.playSystemSound(0);
    // The service has handed out a single identifier, so the next number belongs to no sound.
    service.playSystemSound(identifier + 1);
}

TEST(SoundMixerTest, SumsWhatPlaysAtOnceWithinTheRangeAndForgetsWhatEnded) {
    SoundMixer mixer;
    auto samples = [](std::vector<float> values) {
        return std::make_shared<const std::vector<float>>(std::move(values));
    };
    mixer.add(samples({0.5f, 0.5f, 0.5f}));
    mixer.add(samples({0.75f, -0.25f}));
    mixer.add(samples({}));
    mixer.add(nullptr);
    // The empty list and the null pointer are not taken in, which leaves two of the four.
    EXPECT_EQ(mixer.playing(), 2u);

    // The filling of 9 shows that mix overwrites the buffer instead of adding to what it held.
    std::vector<float> out(2, 9.0f);
    mixer.mix(out.data(), out.size());
    // First sample: 0.5 + 0.75 = 1.25, limited to 1. Second: 0.5 - 0.25 = 0.25. The second sound
    // is then used up and forgotten.
    EXPECT_EQ(out, (std::vector<float>{1.0f, 0.25f})) << "1.25 is kept at 1";
    EXPECT_EQ(mixer.playing(), 1u);
    mixer.mix(out.data(), out.size());
    // The first sound has one sample left, so the rest of the buffer has to be filled with zeros.
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.0f})) << "after the end, silence";
    EXPECT_EQ(mixer.playing(), 0u);

    // The same sound twice at once is heard twice.
    auto click = samples({-0.25f});
    // Both entries share one sample list, so each needs its own read position; together they give
    // -0.25 - 0.25 = -0.5.
    mixer.add(click);
    mixer.add(click);
    mixer.mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], -0.5f);
}

/// A mono float WAV file holding `frames` samples of `level`.
std::string writeLevelFile(const std::string& name, float level, std::uint32_t frames) {
    // A frame is 8 bytes, two floats. The data chunk comes last, so the samples begin that many
    // bytes before the end, where the loop below overwrites the filler with the level.
    std::vector<std::uint8_t> bytes = wav(3, 32, frames * 8, frames * 8);
    // Two channels of 32 bits per frame.
    for (std::size_t offset = bytes.size() - frames * 8; offset < bytes.size(); offset += 4)
        std::memcpy(&bytes[offset], &level, 4);
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Polls until the service reports nothing playing and gives up with false after ten seconds, so a
// stuck output fails the test instead of hanging it. The steady clock keeps the limit independent
// of changes to the system time.
bool waitUntilSilent(const WAVSystemSoundService& service) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (service.playingSounds() > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SystemSoundOutputTest, SoundsShareOneOutputThatMixesThem) {
    const std::string output = ::testing::TempDir() + "styled-sound-output.raw";
    // The variables are set before the service exists, so they are in place whenever it opens its
    // output.
    ScopedEnvironment choice("ZEMO_AUDIO_OUTPUT", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", output.c_str());
    ScopedEnvironment pace("SDL_DISKAUDIODELAY", "5");
    // 4000 frames at 8000 per second last half a second, long enough for the two sounds to
    // overlap.
    const std::string quiet = writeLevelFile("styled-quiet.wav", 0.25f, 4000);
    const std::string loud = writeLevelFile("styled-loud.wav", 0.5f, 4000);
    {
        // Lives only in this block, so it is gone before the written file is read below.
        WAVSystemSoundService service;
        const SystemSoundID first = service.createSystemSoundID(quiet);
        const SystemSoundID second = service.createSystemSoundID(loud);
        ASSERT_NE(first, 0u);
        ASSERT_NE(second, 0u);
        ::testing::internal::CaptureStderr();
        service.playSystemSound(first);
        service.playSystemSound(second);
        EXPECT_EQ(service.playingSounds(), 2u);
        ASSERT_TRUE(waitUntilSilent(service));
        // The disk output announces itself; nothing may say that a second sound found no output.
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("System sounds are silent"), std::string::npos) << printed;
    }
    std::ifstream written(output, std::ios::binary);
    std::vector<float> samples;
    // The file has no header: it is read as bare floats until a full one can no longer be had.
    for (float sample; written.read(reinterpret_cast<char*>(&sample), sizeof sample);)
        samples.push_back(sample);
    // Both at once give 0.75: up to half a second of it (48000 stereo samples at 48 kHz), less the time
    // the second sound starts later (its conversion, slow under the sanitizers). One sound alone gives none.
    const auto together = std::count_if(samples.begin(), samples.end(),
                                        [](float sample) { return std::abs(sample - 0.75f) < 0.01f; });
    // 4800 samples are 2400 stereo frames, 50 milliseconds at 48 kHz, a tenth of the possible
    // overlap. Alone the sounds stay at 0.25 and 0.5, outside the tolerance around 0.75.
    EXPECT_GT(together, 4800);
    for (const std::string& path : {output, quiet, loud})
        std::remove(path.c_str());
}

TEST(SystemSoundOutputTest, WithoutADeviceOneLineSaysSoOnceAndPlayingIsSilent) {
    const std::string emptyConfiguration = ::testing::TempDir() + "styled-no-cards.conf";
    // A configuration without any entries, so that the sound library has no card to offer.
    std::ofstream(emptyConfiguration) << "\n";
    struct Case {
        const char* output;
        // Null marks the case where silence was requested, for which no line may be printed.
        const char* why;
    };
    const Case cases[] = {
        {"no-such-output", "an output that does not exist"},
        {"alsa", "a sound library that finds no card"},
        {"null", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ScopedEnvironment choice("ZEMO_AUDIO_OUTPUT", c.output);
        ScopedEnvironment cards("ALSA_CONFIG_PATH", emptyConfiguration.c_str());
        // A new service for each case, made after the variables are set, so every output gets its
        // own first attempt and its own single message.
        WAVSystemSoundService service;
        const SystemSoundID click =
            service.createSystemSoundID(*foundation::Bundle::mainBundle().pathForResource("click.wav", ""));
        const SystemSoundID other =
            service.createSystemSoundID(writeLevelFile("styled-other.wav", 0.5f, 100));
        ::testing::internal::CaptureStderr();
        // Six attempts over two different sounds, yet at most one line may result: the message
        // belongs to the output, not to a sound or a call.
        for (int round = 0; round < 3; ++round) {
            service.playSystemSound(click);
            service.playSystemSound(other);
        }
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(service.playingSounds(), 0u);
        if (!c.why) {
            EXPECT_EQ(printed, "") << "no output was asked for";
            continue;
        }
        SCOPED_TRACE(c.why);
        // Searching backwards from position 0 can only match at the start, so this checks the
        // beginning of the line and leaves the reason in the brackets open.
        EXPECT_EQ(printed.rfind("System sounds are silent: no audio output (", 0), 0u) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
    std::remove(emptyConfiguration.c_str());
}

} // namespace
} // namespace styled
