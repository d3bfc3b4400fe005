/*
 * Tests the folder in which artwork images are stored as files for other programs to open by file
 * URL. Each test gets its own temporary directory, which is deleted afterwards. The cache is given
 * a path below it and is expected to create the missing folders, name files by image content and
 * answer with no URL when it cannot write. The default location is checked through environment
 * variables, which are put back at the end.
 */
#include "platform/media/ArtworkCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using media::ArtworkCache;

// Copies the text, because a later setenv may invalidate the pointer from getenv. An unset
// variable stays distinct from one set to an empty string.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A variable that was unset before is removed again, not left behind as an empty one.
void restore(const char* name, const std::optional<std::string>& value) {
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
}

class ArtworkCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemo-artwork-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and the final name is read from the same string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static graphics::ImagePtr image(std::uint32_t pixel) {
        return graphics::Image::withPixels(2, 2, {pixel, pixel, pixel, pixel});
    }

    // Counts direct entries only and does not look into subfolders.
    std::size_t fileCount(const std::filesystem::path& folder) const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++count;
        }
        return count;
    }

    std::filesystem::path folder_;
};

TEST_F(ArtworkCacheTest, WritesEachImageOnceUnderItsContentName) {
    const ArtworkCache cache((folder_ / "zemo-wave" / "artwork").string());
    const auto red = cache.fileURLForImage(*image(0xFFFF0000));
    // A second image object with equal pixels must lead to the same file, so the name cannot
    // depend on the object.
    const auto redAgain = cache.fileURLForImage(*image(0xFFFF0000));
    const auto blue = cache.fileURLForImage(*image(0xFF0000FF));
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red, redAgain);
    EXPECT_NE(red, blue);
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    ASSERT_EQ(red->rfind("file://" + cache.directory() + "/", 0), 0u) << *red;
    EXPECT_EQ(fileCount(cache.directory()), 2u); // no temporary files left behind

    const auto decoded = graphics::Image::withContentsOfFile(red->substr(std::string("file://").size()));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelAt(1, 1), 0xFFFF0000u);
}

TEST_F(ArtworkCacheTest, GivesNoAddressWhenTheFolderCannotBeMade) {
    const auto blocker = folder_ / "blocker";
    // A regular file takes the parent's place, so no directory can be created below it. The
    // temporary stream closes the file at the end of the statement.
    std::ofstream(blocker) << "a file where the folder should be";
    const ArtworkCache cache((blocker / "artwork").string());
    EXPECT_EQ(cache.fileURLForImage(*image(0xFF00FF00)), std::nullopt);
}

TEST_F(ArtworkCacheTest, DefaultFolderFollowsXdgCacheHome) {
    const std::optional<std::string> cache = environment("XDG_CACHE_HOME");
    const std::optional<std::string> home = environment("HOME");
    ::setenv("XDG_CACHE_HOME", "/var/cache-test", 1);
    EXPECT_EQ(ArtworkCache::defaultDirectory(), "/var/cache-test/zemo-wave/artwork");
    ::setenv("XDG_CACHE_HOME", "relative/path", 1); // not absolute: ignored
    ::setenv("HOME", "/home/listener", 1);
    // With a relative cache path ignored, the folder falls back to .cache below HOME.
    EXPECT_EQ(ArtworkCache::defaultDirectory(), "/home/listener/.cache/zemo-wave/artwork");
    restore("XDG_CACHE_HOME", cache);
    restore("HOME", home);
}

} // namespace
