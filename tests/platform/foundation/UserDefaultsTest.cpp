/*
 * Exercises a settings store that keeps its values in one JSON file, mostly by writing through one
 * instance and reading through a second one on the same path. The fixture supplies a path inside a
 * temporary folder, and its helpers plant or inspect the raw file behind the store's back. Further
 * tests cover damaged files, failed writes, threads and the shared standard instance. Messages are
 * checked by capturing stderr, so each capture has to start before the call that prints.
 */
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <vector>

namespace foundation {
namespace {

namespace fs = std::filesystem;

/// A fresh folder per test, removed afterwards.
class UserDefaultsTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's inside the string itself, so the folder name can only be taken from
    // the pattern after the call. The zemo-wave subfolder is named but not created: the store has
    // to make it on its first write.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zemo-defaults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (folder / "zemo-wave" / "defaults.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Creates the parent folder first, since SetUp leaves it out and an ofstream cannot create
    // folders.
    void writeFile(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string readFile() const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // Directory order is unspecified and the names are not sorted, so compare the whole list only
    // when a single file is expected.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder;
    std::string path;
};

TEST_F(UserDefaultsTest, ValuesSurviveIntoANewInstance) {
    Dictionary nested{{"volume", Number::withDouble(0.5)}, {"stations", Array{"one", "two"}}};
    {
        UserDefaults defaults(path);
        defaults.setBool(true, "autoplay");
        defaults.setBool(false, "shuffle");
        defaults.setObject("Jazz FM", "lastStation");
        defaults.setObject(nested, "player");
        defaults.setObject(Number::withLongLong(42), "launches");
        defaults.setObject("gone soon", "temporary");
        defaults.removeObjectForKey("temporary");
        EXPECT_TRUE(defaults.synchronize());
    }
    // The first instance is gone by now, so whatever is read here came from the file.
    UserDefaults reread(path);
    EXPECT_TRUE(reread.boolForKey("autoplay"));
    EXPECT_FALSE(reread.boolForKey("shuffle"));
    EXPECT_EQ(reread.objectForKey("lastStation"), Object("Jazz FM"));
    EXPECT_EQ(reread.objectForKey("player"), Object(nested));
    EXPECT_EQ(reread.objectForKey("launches")->number()->longLongValue(), 42);
    // A removed key reads like one that was never set, which differs from a stored false.
    EXPECT_EQ(reread.objectForKey("temporary"), std::nullopt);
    EXPECT_EQ(reread.objectForKey("neverSet"), std::nullopt);
}

TEST_F(UserDefaultsTest, BoolForKeyReadsNumbersAndTexts) {
    struct Case {
        Object stored;
        bool expected;
    };
    // Numbers count as true when they are not zero, and 0.5 must not be truncated to 0 first. In
    // texts, leading spaces, a plus sign and zeros are skipped, so "  +007" is decided by its 7.
    // Unknown words are false, and so is an array, whatever it holds.
    const std::vector<Case> cases = {
        {Number::withBool(true), true},
        {Number::withLongLong(0), false},
        {Number::withLongLong(-3), true},
        {Number::withDouble(0.5), true},
        {Number::withDouble(0.0), false},
        {"YES", true},
        {"yes", true},
        {"true", true},
        {"no", false},
        {"0", false},
        {"1", true},
        {"  +007", true},
        {"", false},
        {"maybe", false},
        {Array{Number::withBool(true)}, false},
    };
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.boolForKey("missing"));
    // One key is overwritten for every row. The index is printed on failure because it identifies
    // the row.
    for (std::size_t index = 0; index < cases.size(); ++index) {
        defaults.setObject(cases[index].stored, "key");
        EXPECT_EQ(defaults.boolForKey("key"), cases[index].expected) << "case " << index;
    }
}

TEST_F(UserDefaultsTest, NullRemovesAndUnrepresentableValuesAreRefused) {
    // A kind of object that the settings file has no form for.
    struct Opaque : OtherObject {
        std::string className() const override { return "Opaque"; }
    };
    UserDefaults defaults(path);
    defaults.setObject("kept", "key");
    defaults.setObject(Object::null(), "key");
    EXPECT_EQ(defaults.objectForKey("key"), std::nullopt);

    defaults.setObject("kept", "key");
    // The file is compared byte for byte later, to show that a refused value neither replaces the
    // old one nor causes a changed write.
    std::string before = readFile();
    testing::internal::CaptureStderr();
    defaults.setObject(Object(std::make_shared<const Opaque>()), "key");
    std::string printed = testing::internal::GetCapturedStderr();
    // rfind with position 0 is a prefix test. The reason after the colon is left open.
    EXPECT_EQ(printed.rfind("zemo-wave: not storing setting key: ", 0), 0u) << printed;
    EXPECT_EQ(defaults.objectForKey("key"), Object("kept"));
    EXPECT_EQ(readFile(), before);
}

TEST_F(UserDefaultsTest, UnreadableFileIsReportedOnceAndKeptUntilAValueIsSet) {
    // The array and the quoted text are valid JSON, but the top level has to be a dictionary, so
    // they count as unreadable too.
    const std::vector<std::string> corrupt = {"{\"autoplay\": tru", "[true, false]", "\"just text\"", ""};
    for (const auto& text : corrupt) {
        writeFile(text);
        UserDefaults defaults(path);
        // The capture starts after construction, so the message must come from the first access,
        // not from the constructor.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(defaults.boolForKey("autoplay"));
        EXPECT_EQ(defaults.objectForKey("autoplay"), std::nullopt);
        defaults.removeObjectForKey("autoplay");
        std::string printed = testing::internal::GetCapturedStderr();
        std::string expected = "zemo-wave: ignoring unreadable settings file " + path + ": ";
        EXPECT_EQ(printed.rfind(expected, 0), 0u) << printed;
        // The search starts at 1 to skip the match at position 0, so any hit is a second report.
        EXPECT_EQ(printed.find(expected, 1), std::string::npos) << "reported twice: " << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        // Reading, and removing a key that is not there, must leave the damaged file untouched.
        // The next set replaces it at once, without synchronize, as the second instance shows.
        EXPECT_EQ(readFile(), text);

        defaults.setBool(true, "autoplay");
        EXPECT_TRUE(UserDefaults(path).boolForKey("autoplay"));
    }
}

TEST_F(UserDefaultsTest, WritingLeavesNoTemporaryFiles) {
    UserDefaults defaults(path);
    for (int index = 0; index < 5; ++index) {
        defaults.setObject(Number::withLongLong(index), "counter");
    }
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"defaults.json"});
    // Settings are private to their owner: no permission bit for group or others may be set.
    EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}

TEST_F(UserDefaultsTest, FailedWriteKeepsTheValueAndSynchronizeReportsIt) {
    // A plain file in place of the folder makes creating the path fail even for a privileged user,
    // whom permission bits might not stop.
    std::ofstream(folder / "blocker") << "a file where the folder should be";
    std::string blockedPath = (folder / "blocker" / "defaults.json").string();
    UserDefaults defaults(blockedPath);
    testing::internal::CaptureStderr();
    defaults.setBool(true, "autoplay");
    bool synchronized = defaults.synchronize();
    std::string printed = testing::internal::GetCapturedStderr();
    // The failed write costs only persistence: the value stays readable in memory, and synchronize
    // returns false.
    EXPECT_TRUE(defaults.boolForKey("autoplay"));
    EXPECT_FALSE(synchronized);
    EXPECT_EQ(printed.rfind("zemo-wave: cannot write settings file " + blockedPath + ": ", 0), 0u) << printed;
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 10;
    {
        UserDefaults defaults(path);
        std::vector<std::thread> writers;
        for (int thread = 0; thread < kThreads; ++thread) {
            // The thread number is captured by value because the loop changes it while earlier
            // writers run. Each writer uses its own keys, 4 × 10 = 40 in all, so a missing one
            // means a lost update and not an overwrite.
            writers.emplace_back([&, thread] {
                for (int index = 0; index < kKeysEach; ++index) {
                    std::string key = "key-" + std::to_string(thread) + "-" + std::to_string(index);
                    defaults.setBool(true, key);
                    EXPECT_TRUE(defaults.boolForKey(key));
                }
            });
        }
        for (auto& writer : writers) {
            writer.join();
        }
    }
    // Reading the file anew catches a stale snapshot that was written last, which the shared
    // instance would hide.
    UserDefaults reread(path);
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int index = 0; index < kKeysEach; ++index) {
            EXPECT_TRUE(reread.boolForKey("key-" + std::to_string(thread) + "-" + std::to_string(index)));
        }
    }
    EXPECT_EQ(filesInFolder().size(), 1u);
}

TEST_F(UserDefaultsTest, StandardDefaultsLiveUnderTheConfigHome) {
    // Must come before the first call to standardUserDefaults, because later calls return the same
    // instance with the path it already has.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    auto& defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(&defaults, &UserDefaults::standardUserDefaults());
    EXPECT_EQ(defaults.path(), path);
    defaults.setBool(true, "autoplay");
    EXPECT_TRUE(UserDefaults(path).boolForKey("autoplay"));
}

} // namespace
} // namespace foundation
