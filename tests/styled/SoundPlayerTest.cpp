#include "styled/SoundPlayer.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "styled/StyledTransitionClasses.h"
#include "styled/SystemSoundService.h"
#include "styled/WAVFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace styled {
namespace {

/// Counts what reaches the platform; creation goes to the real WAV reader.
class RecordingSoundService : public SystemSoundService {
public:
    std::vector<std::string> created;
    std::vector<SystemSoundID> played;

    SystemSoundID createSystemSoundID(const std::string& path) override {
        created.push_back(path);
        return real_.createSystemSoundID(path);
    }
    void playSystemSound(SystemSoundID identifier) override { played.push_back(identifier); }

private:
    WAVSystemSoundService real_;
};

class SoundPlayerTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingSoundService> service = std::make_shared<RecordingSoundService>();

    void SetUp() override {
        registerStyledTransitionClasses();
        SystemSoundService::setShared(service);
    }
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
    EXPECT_TRUE(registry.performWithValue(*player, "playSound:", foundation::Number::withInteger(1)));
    EXPECT_TRUE(registry.performWithValue(*player, "playSounds:", foundation::Object("click.wav")));
    EXPECT_EQ(service->played.size(), 1u);
}

TEST_F(SoundPlayerTest, AFileThatIsNoSoundGetsZeroAndIsTriedAgain) {
    SoundPlayer player;
    player.playSound("Info.json");
    player.playSound("Info.json");
    EXPECT_EQ(service->created.size(), 2u);
    EXPECT_EQ(service->played, (std::vector<SystemSoundID>{0, 0}));
}

TEST_F(SoundPlayerTest, MissingResourcePrintsTheExactLine) {
    struct Case {
        const char* name;
        bool enabled;
        const char* printed;
    };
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

std::vector<std::uint8_t> wav(std::uint16_t format, std::uint16_t bits, std::uint32_t dataSize,
                              std::size_t dataPresent, bool formatFirst = true) {
    auto u16 = [](std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::vector<std::uint8_t>& out, std::uint32_t v) {
        u16(out, static_cast<std::uint16_t>(v));
        u16(out, static_cast<std::uint16_t>(v >> 16));
    };
    auto tag = [](std::vector<std::uint8_t>& out, const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    std::vector<std::uint8_t> fmt, data;
    tag(fmt, "fmt ");
    u32(fmt, 16);
    u16(fmt, format);
    u16(fmt, 2);
    u32(fmt, 8000);
    u32(fmt, 8000u * 2 * bits / 8);
    u16(fmt, static_cast<std::uint16_t>(2 * bits / 8));
    u16(fmt, bits);
    tag(data, "data");
    u32(data, dataSize);
    data.insert(data.end(), dataPresent, 0x11);
    std::vector<std::uint8_t> out;
    tag(out, "RIFF");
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
        std::optional<std::size_t> samples;
    };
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
        ASSERT_EQ(file.has_value(), c.samples.has_value());
        if (file) {
            EXPECT_EQ(file->samples.size(), *c.samples);
        }
    }
}

TEST(WAVFileTest, ServiceGivesZeroForFilesThatCannotBeRead) {
    WAVSystemSoundService service;
    const std::string path = ::testing::TempDir() + "styled-not-a-sound.wav";
    std::ofstream(path) << "RIFF....WAVEjunk";
    EXPECT_EQ(service.createSystemSoundID(path), 0u);
    EXPECT_EQ(service.createSystemSoundID(path + ".missing"), 0u);
    std::remove(path.c_str());
}

TEST(WAVFileTest, ServicePlaysOnTheDummyAudioDriver) {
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
    service.playSystemSound(identifier + 1);
}

} // namespace
} // namespace styled
