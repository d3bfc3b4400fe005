#include "platform/media/StreamPlayer.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLog.h"
#include "tests/support/IcecastFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using media::StreamPlayer;

/// Each notification's title, and whether it came on the main thread.
struct MetadataLog {
    std::vector<std::string> titles;
    bool allOnMainThread = true;
};

class StreamPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
        if (auto missing = media_test::IcecastFixture::missingProgram()) {
            skipReason_ = *missing + " is not installed";
            return;
        }
        server_ = std::make_unique<media_test::IcecastFixture>();
        std::string error;
        if (!server_->start(&error)) {
            startError_ = error;
        }
    }

    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        if (skipReason_) {
            GTEST_SKIP() << skipReason_.value();
        }
        ASSERT_FALSE(startError_) << startError_.value();
        player_ = StreamPlayer::shared();
        player_->stop();
        player_->setContentURL(std::nullopt);
        logLines_ = std::make_shared<std::vector<std::string>>();
        media::MediaLog::setSink([lines = logLines_](const std::string& line) { lines->push_back(line); });
        metadata_ = std::make_shared<MetadataLog>();
        observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
            media::kMoviePlayerTimedMetadataUpdatedNotification, {}, dispatch::mainQueue(),
            [log = metadata_](const foundation::Notification&) {
                log->allOnMainThread = log->allOnMainThread && dispatch::isMainThread();
                const auto& items = StreamPlayer::shared()->timedMetadata();
                log->titles.push_back(
                    items.empty() || !items[0].value().string() ? "<none>" : *items[0].value().string());
            });
    }

    void TearDown() override {
        if (player_) {
            player_->stop();
        }
        media::MediaLog::setSink({});
    }

    static bool pumpUntil(const std::function<bool()>& condition, double seconds = 10) {
        return dispatch::RunLoop::main().runUntil(condition, seconds);
    }

    void startStream() {
        player_->setMovieSourceType(media::MovieSourceType::Streaming);
        player_->setShouldAutoplay(false);
        player_->setContentURL(foundation::URL::withString(server_->streamURL()));
        player_->prepareToPlay();
        player_->play();
        ASSERT_TRUE(pumpUntil([&] { return (player_->loadState() & media::LoadState::PlaythroughOK) != 0; }))
            << "no audio from " << server_->streamURL();
        EXPECT_EQ(player_->playbackState(), media::PlaybackState::Playing);
    }

    std::string currentTitle() const {
        const auto& items = player_->timedMetadata();
        return items.empty() || !items[0].value().string() ? "" : *items[0].value().string();
    }

    inline static std::unique_ptr<media_test::IcecastFixture> server_;
    inline static std::optional<std::string> skipReason_;
    inline static std::optional<std::string> startError_;
    std::shared_ptr<StreamPlayer> player_;
    std::shared_ptr<std::vector<std::string>> logLines_;
    std::shared_ptr<MetadataLog> metadata_;
    foundation::NotificationCenter::Token observer_;
};

TEST_F(StreamPlayerTest, ANewSongAtTheServerArrivesOnceAsTimedMetadata) {
    startStream();
    std::string error;
    ASSERT_TRUE(server_->setSong("Artist One - Title One", std::nullopt, &error)) << error;
    ASSERT_TRUE(pumpUntil([&] { return currentTitle() == "Artist One - Title One"; }));
    ASSERT_EQ(player_->timedMetadata().size(), 1u);
    EXPECT_EQ(player_->timedMetadata()[0].key(), media::kMetadataKeyTitle);

    // The server repeats the title in every metadata block; only the change is reported.
    dispatch::RunLoop::main().runFor(1.0);
    EXPECT_EQ(std::count(metadata_->titles.begin(), metadata_->titles.end(), "Artist One - Title One"), 1);
    EXPECT_TRUE(metadata_->allOnMainThread);
    EXPECT_TRUE(logLines_->empty());
}

TEST_F(StreamPlayerTest, TitlesInOtherEncodingsAreDecoded) {
    startStream();
    struct Case {
        std::string sent;
        std::optional<std::string> charset;
        std::string expected;
    };
    const Case cases[] = {
        {"Caf\xe9 del Mar - S\xfc\xdf", "ISO-8859-1", "Caf\u00e9 del Mar - S\u00fc\u00df"},
        {"\xc3\x84rzte - Schrei", std::nullopt, "\u00c4rzte - Schrei"},
        {"\x80uro \x96 Dash", std::nullopt, "\u20acuro \u2013 Dash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string error;
        ASSERT_TRUE(server_->setSong(c.sent, c.charset, &error)) << error;
        EXPECT_TRUE(pumpUntil([&] { return currentTitle() == c.expected; }))
            << "last title: " << currentTitle();
    }
}

TEST_F(StreamPlayerTest, AStreamThatCannotBeOpenedChangesNothing) {
    const int closedPort = media_test::freeLoopbackPort();
    player_->setContentURL(
        foundation::URL::withString("http://127.0.0.1:" + std::to_string(closedPort) + "/x.mp3"));
    player_->play();
    ASSERT_TRUE(pumpUntil([&] { return !logLines_->empty(); }));
    EXPECT_EQ(logLines_->front(), "Stream http://127.0.0.1:" + std::to_string(closedPort) +
                                      "/x.mp3 could not be played: loading failed");
    EXPECT_TRUE(player_->timedMetadata().empty());
    EXPECT_TRUE(metadata_->titles.empty());
    EXPECT_EQ(player_->loadState(), media::LoadState::Unknown);
}

TEST(StreamPlayerView, StaysZeroSizedAndHidden) {
    const auto player = StreamPlayer::shared();
    const ui::ViewPtr view = player->view();
    ASSERT_TRUE(view);
    EXPECT_EQ(player->view(), view);
    view->setFrame({});
    view->sizeToFit();
    EXPECT_EQ(view->frame().size.width, 0);
    EXPECT_EQ(view->frame().size.height, 0);
    EXPECT_TRUE(view->isHidden());
}

} // namespace
