/*
 * Checks the text, URL, angle, image loading and delay helpers, mostly at their edges: empty,
 * negative, malformed and out-of-range input. The delay tests rely on the main run loop, which
 * moves on when the test runs it, so a block can be shown to be pending first and to have run
 * afterwards.
 */
#include "styled/TextHelpers.h"

#include "platform/dispatch/RunLoop.h"
#include "styled/UIHelpers.h"

#include <atomic>
#include <cctype>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <thread>

namespace {

struct CountCase {
    const char* text;
    std::int64_t expected;
};

class CharacterCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(CharacterCountTest, CountsUserPerceivedCharacters) {
    EXPECT_EQ(styled::characterCount(GetParam().text), GetParam().expected);
}

// Code points and bytes both differ from the expected counts. "e" plus a combining accent is two
// code points but one character; regional indicators pair up into flags, so four of them count as
// 2; zero-width joiners bind three emoji into 1.
INSTANTIATE_TEST_SUITE_P(Texts, CharacterCountTest,
                         testing::Values(CountCase{"", 0}, CountCase{"abc", 3}, CountCase{"e\u0301", 1},
                                         CountCase{"Caf\u00e9", 4}, CountCase{"Cafe\u0301", 4},
                                         CountCase{"\U0001F1E9\U0001F1EA", 1},
                                         CountCase{"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},
                                         CountCase{"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1}));

TEST(RandomAlphanumericStringTest, GivesThatManyCharactersOfTheAlphabet) {
    EXPECT_EQ(styled::randomAlphanumericString(0), "");
    EXPECT_EQ(styled::randomAlphanumericString(-5), "");
    std::string text = styled::randomAlphanumericString(16);
    ASSERT_EQ(text.size(), 16u);
    // std::isalnum is undefined for negative values other than EOF, and plain char may be signed,
    // hence the cast.
    for (char c : text)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

// A set drops duplicates, so a size of 8 means that no two strings were equal. With 16 random
// characters a chance match is practically impossible.
TEST(RandomAlphanumericStringTest, DiffersFromCallToCall) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i)
        seen.insert(styled::randomAlphanumericString(16));
    EXPECT_EQ(seen.size(), 8u);
}

// Relative references count as URLs, so a bare path or fragment parses without a scheme. Spaces
// and a percent sign without two hex digits do not.
TEST(AsURLTest, IsNoneForTextThatIsNoURL) {
    EXPECT_EQ(styled::asURL("https://example.org/a")->host(), "example.org");
    EXPECT_FALSE(styled::asURL(""));
    EXPECT_FALSE(styled::asURL("not a url"));
    EXPECT_FALSE(styled::asURL("http://example.com/%zz"));
    EXPECT_EQ(styled::asURL("mailto:a@b.c")->scheme(), "mailto");
    EXPECT_EQ(styled::asURL("/abs/path")->path(), "/abs/path");
    EXPECT_EQ(styled::asURL("#frag")->fragment(), "frag");
}

// The comparison is exact on purpose: a tolerance would hide a change in the factor's precision.
TEST(RadiansFromDegreesTest, UsesTheSinglePrecisionFactor) {
    EXPECT_EQ(styled::radiansFromDegrees(360), 6.2831855f);
    EXPECT_EQ(styled::radiansFromDegrees(0), 0.0f);
    EXPECT_EQ(styled::radiansFromDegrees(1), 0.017453292f);
}

TEST(LoadImageSynchronouslyTest, DecodesAFileAndGivesNoneForEveryFailure) {
    std::string logo =
        foundation::URL::fileURLWithPath(ZEMO_TEST_RESOURCES "/NowPlayingBars-0.png").absoluteString();
    auto image = styled::loadImageSynchronously(logo);
    ASSERT_TRUE(image);
    EXPECT_GT(image->pixelWidth(), 0);

    // This file exists and can be read, so the failure has to come from decoding.
    std::string notAnImage =
        foundation::URL::fileURLWithPath(ZEMO_TEST_RESOURCES "/stations.json").absoluteString();
    // /dev/zero never reaches an end, so a loader that simply read to the end of the file would
    // not return.
    for (const std::string& text :
         {std::string(""), std::string("no url"), notAnImage, std::string("file:///nonexistent/zemo.png"),
          std::string("file:///dev/zero"),
          // Nothing listens on the discard port of loopback.
          std::string("http://127.0.0.1:9/logo.png")})
        EXPECT_FALSE(styled::loadImageSynchronously(text)) << text;
}

// Even a delay of zero must wait for a later turn of the run loop, so callers can finish their own
// work first.
TEST(RunAfterDelayTest, NeverRunsInsideTheCall) {
    bool ran = false;
    styled::runAfterDelay(0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return ran; }, 5));
}

TEST(RunAfterDelayTest, NegativeDelayRunsOnALaterTurn) {
    bool ran = false;
    styled::runAfterDelay(-3, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return ran; }, 5));
}

TEST(RunAfterDelayTest, RunsOnTheMainThreadWhenCalledFromAnother) {
    std::atomic<bool> ranOnMain = false;
    std::atomic<bool> ran = false;
    std::thread caller([&] {
        styled::runAfterDelay(0.01, [&] {
            ranOnMain = dispatch::isMainThread();
            // Set last, because the wait below ends as soon as it sees this flag and `ranOnMain`
            // is read right after.
            ran = true;
        });
    });
    // The calling thread is gone before the main loop runs, so the block must not depend on it.
    caller.join();
    EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return ran.load(); }, 5));
    EXPECT_TRUE(ranOnMain);
}

TEST(RunAfterDelayTest, DelaysOutsideTheRangeNeitherCrashNorRunSoon) {
    int runs = 0;
    styled::runAfterDelay(std::numeric_limits<double>::quiet_NaN(), [&] { ++runs; });
    styled::runAfterDelay(std::numeric_limits<double>::infinity(), [&] { ++runs; });
    styled::runAfterDelay(1e300, [&] { ++runs; });
    // NaN fails every ordered comparison, so a range check has to treat it explicitly. The short
    // run shows that none of the three delays collapsed to zero.
    dispatch::RunLoop::main().runFor(0.05);
    EXPECT_EQ(runs, 0);
}

} // namespace
