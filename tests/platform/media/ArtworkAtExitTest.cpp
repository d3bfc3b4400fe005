#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/media/MediaItemArtwork.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "tests/support/ScopedEnvironment.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

std::size_t filesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        ++count;
    }
    return count;
}

/// Shows `side`-pixel square artwork in the media controls; once it is written when `waitForTheFile`,
/// else at once, the process exits the way the player does when its window closes.
[[noreturn]] void showArtworkAndExit(const std::filesystem::path& folder, std::uint32_t side,
                                     bool waitForTheFile) {
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side, 0xFF3366CCu);
    foundation::Dictionary info;
    info.set(media::kMediaItemPropertyTitle, "Exit Song");
    info.set(media::kMediaItemPropertyArtwork,
             media::MediaItemArtwork::objectWithImage(graphics::Image::withPixels(side, side, pixels)));
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(info);
    if (waitForTheFile && !dispatch::RunLoop::main().runUntil([&] { return filesIn(folder) == 1; }, 10)) {
        std::exit(3);
    }
    std::exit(0);
}

class ArtworkAtExitTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    void SetUp() override {
        // The death test's child runs the test again from its start: it takes the folder its parent made.
        if (const char* inherited = std::getenv(kHomeVariable)) {
            home_ = inherited;
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "zemo-artwork-exit-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        ownHome_.emplace(kHomeVariable, home_.string());
        cache_.emplace("XDG_CACHE_HOME", home_.string());
    }

    void TearDown() override {
        if (ownHome_) {
            std::filesystem::remove_all(home_);
        }
    }

    std::filesystem::path artworkFolder() const { return home_ / "zemo-wave" / "artwork"; }

    static constexpr const char* kHomeVariable = "ZEMO_ARTWORK_EXIT_TEST_HOME";
    std::filesystem::path home_;
    std::optional<test_support::ScopedEnvironment> ownHome_;
    std::optional<test_support::ScopedEnvironment> cache_;
    test_support::ScopedEnvironment noBus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zemo-no-bus"};
};

// The files exist for the desktop's media controls while the player runs; none is left once it exits,
// also when it exits while a picture is still being scaled and written.
TEST_P(ArtworkAtExitTest, NoArtworkFileIsLeftAtExit) {
    const bool waitForTheFile = GetParam();
    EXPECT_EXIT(showArtworkAndExit(artworkFolder(), waitForTheFile ? 64 : 2048, waitForTheFile),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(filesIn(artworkFolder()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Exits, ArtworkAtExitTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AfterTheFileWasWritten" : "WhileThePictureIsWritten";
                         });

} // namespace
