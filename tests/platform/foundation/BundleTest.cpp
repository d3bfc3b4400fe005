/*
 * Tests resource lookup and the info dictionary of Bundle on a real temporary folder. The fixture
 * builds that folder anew for each of its tests and deletes it afterwards, and the tests add an
 * Info.json where they need one. The final test instead uses the process-wide main bundle, so it
 * depends on the project's resources being found at run time.
 */
#include "platform/foundation/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace foundation {
namespace {

namespace fs = std::filesystem;

/// A resources folder inside a temporary folder that also holds a file outside the resources.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zemo-bundle-XXXXXX").string();
        // mkdtemp() replaces the X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        resources = root / "resources";
        fs::create_directories(resources / "images");
        write(resources / "stations.json", "[]");
        write(resources / "README", "plain");
        write(resources / "images" / "logo.png", "png");
        // Lies next to the resources folder, so "../secret" points at a file that exists. Finding
        // nothing then comes from refusing the name and not from a missing file.
        write(root / "secret.json", "{}");
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path root;
    fs::path resources;
};

TEST_F(BundleTest, FindsFilesByNameAndType) {
    Bundle bundle(resources.string());
    EXPECT_EQ(bundle.pathForResource("stations", "json"), (resources / "stations.json").string());
    EXPECT_EQ(bundle.pathForResource("README", ""), (resources / "README").string());
    EXPECT_EQ(bundle.pathForResource("stations", "xml"), std::nullopt);
    // The name exists but is a folder, and only files count as resources.
    EXPECT_EQ(bundle.pathForResource("images", ""), std::nullopt);
}

TEST_F(BundleTest, NamesThatCouldLeaveTheFolderFindNothing) {
    struct Case {
        const char* name;
        const char* type;
    };
    // "images/logo" is refused although the file lies inside the folder, since a slash in the name
    // is enough. An absolute name matters because joining it to a std::filesystem path would
    // replace the folder altogether.
    const Case cases[] = {
        {"../secret", "json"},  {"..", ""},
        {"images/logo", "png"}, {"/etc/passwd", ""},
        {"stations", "/json"},  {"secret", "../json"},
        {"", "json"},           {"..secret", "json"},
    };
    Bundle bundle(resources.string());
    for (const auto& testCase : cases) {
        EXPECT_EQ(bundle.pathForResource(testCase.name, testCase.type), std::nullopt)
            << testCase.name << " / " << testCase.type;
    }
}

TEST_F(BundleTest, InfoDictionaryIsTheMapInInfoJson) {
    write(resources / "Info.json", R"({"CFBundleShortVersionString": "2.1", "Build": 7})");
    Bundle bundle(resources.string());
    EXPECT_EQ(bundle.infoDictionary().size(), 2u);
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString"), Object("2.1"));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("Missing"), std::nullopt);
}

TEST_F(BundleTest, InfoDictionaryIsEmptyWhenMissingOrUnreadable) {
    // In order: no file, broken JSON, valid JSON that is a list and not a map, and an empty file.
    // All must look like an empty dictionary.
    const char* contents[] = {nullptr, "{\"broken\": ", "[1, 2]", ""};
    for (const char* text : contents) {
        fs::remove(resources / "Info.json");
        if (text) {
            write(resources / "Info.json", text);
        }
        // A new Bundle per case keeps a dictionary read earlier from answering for the current
        // file.
        Bundle bundle(resources.string());
        EXPECT_TRUE(bundle.infoDictionary().empty()) << (text ? text : "missing");
        EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString"), std::nullopt);
    }
}

TEST(MainBundleTest, FindsTheProjectResources) {
    auto& bundle = Bundle::mainBundle();
    // Compares addresses, so both calls must return the very same instance.
    EXPECT_EQ(&bundle, &Bundle::mainBundle());
    EXPECT_TRUE(bundle.pathForResource("Info", "json").has_value()) << bundle.resourcePath();
}

} // namespace
} // namespace foundation
