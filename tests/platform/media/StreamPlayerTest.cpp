/*
 * Plays real streams through the shared player with null audio output and follows it by its state,
 * its notifications and its log lines. One fixture uses an Icecast server and checks song titles,
 * the other a loopback server that can vanish or fall silent on request and checks failing,
 * reconnecting, stalling and pausing. Each suite starts its server once, while each test resets
 * the player, attaches its own sink and observer, and then runs the main loop until the awaited
 * state or a time limit. The player and the servers outlive a test, so changed settings have to be
 * put back.
 */
#include "platform/media/StreamPlayer.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLog.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/IcecastFixture.h"
#include "tests/support/LoopbackStreamServer.h"

#include <algorithm>
#include <chrono>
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

// Needs Icecast with its helper programs; a missing one skips the tests, while a server that does
// not start fails them.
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
        // The player still has what the previous test left in it. It is stopped and emptied before
        // the sink and the observer are attached, so that this is not counted for the new test.
        player_->stop();
        player_->setContentURL(std::nullopt);
        logLines_ = std::make_shared<std::vector<std::string>>();
        media::MediaLog::setSink([lines = logLines_](const std::string& line) { lines->push_back(line); });
        metadata_ = std::make_shared<MetadataLog>();
        observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
            media::kMoviePlayerTimedMetadataUpdatedNotification, {}, dispatch::mainQueue(),
            [log = metadata_](const foundation::Notification&) {
                log->allOnMainThread = log->allOnMainThread && dispatch::isMainThread();
                // The title is read from the player and not from the notification, which also
                // shows that the new value is already in place when observers are told.
                const auto& items = StreamPlayer::shared()->timedMetadata();
                log->titles.push_back(
                    items.empty() || !items[0].value().string() ? "<none>" : *items[0].value().string());
            });
    }

    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when no player has been fetched yet.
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
        // The load state is a set of flags, so the bit is masked out and other bits may be set
        // along with it.
        ASSERT_TRUE(pumpUntil([&] { return (player_->loadState() & media::LoadState::PlaythroughOK) != 0; }))
            << "no audio from " << server_->streamURL();
        EXPECT_EQ(player_->playbackState(), media::PlaybackState::Playing);
    }

    // An empty result stands both for no metadata at all and for an item without text, so it is no
    // proof of an empty title.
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
    // Counts this title alone, so an entry from before the song was set does not disturb the
    // result.
    EXPECT_EQ(std::count(metadata_->titles.begin(), metadata_->titles.end(), "Artist One - Title One"), 1);
    EXPECT_TRUE(metadata_->allOnMainThread);
    EXPECT_TRUE(logLines_->empty());
}

TEST_F(StreamPlayerTest, TitlesInOtherEncodingsAreDecoded) {
    startStream();
    struct Case {
        // Raw bytes as the server gets them, the charset named along with them, if any, and the
        // UTF-8 text that the player should report.
        std::string sent;
        std::optional<std::string> charset;
        std::string expected;
    };
    // The first title is Latin-1 and named as such. The second is UTF-8 without a name. The third
    // is not valid UTF-8, and its bytes 0x80 and 0x96 come out as the euro sign and the en dash,
    // as in Windows-1252; Latin-1 would give control characters.
    const Case cases[] = {
        {"Caf\xe9 del Mar - S\xfc\xdf", "ISO-8859-1", "Caf\u00e9 del Mar - S\u00fc\u00df"},
        {"\xc3\x84rzte - Schrei", std::nullopt, "\u00c4rzte - Schrei"},
        {"\x80uro \x96 Dash", std::nullopt, "\u20acuro \u2013 Dash"},
    };
    // All three expected titles differ, so no wait can be satisfied by the title of the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string error;
        ASSERT_TRUE(server_->setSong(c.sent, c.charset, &error)) << error;
        EXPECT_TRUE(pumpUntil([&] { return currentTitle() == c.expected; }))
            << "last title: " << currentTitle();
    }
}

/// The roads a stream takes besides playing: failing to start, dropping, stalling, pausing. Against a
/// loopback server that can misbehave on request, with short waits so nothing takes a minute.
class StreamPlayerRoadsTest : public ::testing::Test {
protected:
    // Also measures the long pause in the pause test. The expected reason "no audio for 1.5 s"
    // spells the number out and has to change with it.
    static constexpr double kNoDataTimeout = 1.5;

    static void SetUpTestSuite() {
        ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
        // The lookup yields a value when the program is found, so the empty result is the one that
        // skips.
        if (auto missing = media_test::findExecutable("ffmpeg"); !missing) {
            skipReason_ = "ffmpeg is not installed";
            return;
        }
        server_ = std::make_unique<media_test::LoopbackStreamServer>();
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
        previousTimings_ = player_->timings();
        // Three waits between attempts to reopen, 1.4 seconds together, and then the limit for a
        // stream that sends nothing. The old values were saved just before, as the player keeps
        // these beyond the test.
        player_->setTimings({{0.2, 0.4, 0.8}, kNoDataTimeout});
        logLines_ = std::make_shared<std::vector<std::string>>();
        media::MediaLog::setSink([lines = logLines_](const std::string& line) { lines->push_back(line); });
        statuses_ = std::make_shared<std::vector<media::StreamStatus>>();
        observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
            media::kStreamPlayerStatusDidChangeNotification, {}, {},
            [statuses = statuses_](const foundation::Notification&) {
                // Records the state at each change, so that a test can later ask for one that was
                // passed through between two checks.
                statuses->push_back(StreamPlayer::shared()->status());
            });
    }

    void TearDown() override {
        // Without a player SetUp ended early, and nothing was changed that needs undoing.
        if (!player_) {
            return;
        }
        player_->stop();
        player_->setTimings(previousTimings_);
        foundation::NotificationCenter::defaultCenter().removeObserver(observer_);
        media::MediaLog::setSink({});
        // A test may end early with the data held back or the server gone, and the next test uses
        // the same server. Both are undone here, the second only if the server had a port and is
        // not listening now.
        server_->holdData(false);
        std::string error;
        if (server_->port() > 0 && !server_->isListening()) {
            EXPECT_TRUE(server_->comeBack(&error)) << error;
        }
    }

    static bool pumpUntil(const std::function<bool()>& condition, double seconds = 10) {
        return dispatch::RunLoop::main().runUntil(condition, seconds);
    }

    // Looks through the recorded changes and not at the present state, so it also finds a state
    // that has already passed.
    bool saw(media::StreamStatus status) const {
        return std::find(statuses_->begin(), statuses_->end(), status) != statuses_->end();
    }

    // Returns without waiting, which lets a test look at the state before the main loop has run.
    void play(const std::string& url) {
        player_->setMovieSourceType(media::MovieSourceType::Streaming);
        player_->setShouldAutoplay(false);
        player_->setContentURL(foundation::URL::withString(url));
        player_->prepareToPlay();
        player_->play();
    }

    // Waits for the status and then checks that the two older views of the state, playback and
    // load, agree with it.
    void playUntilAudio(const std::string& url) {
        play(url);
        ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Playing; }))
            << "no audio from " << url << "; status " << static_cast<int>(player_->status());
        EXPECT_EQ(player_->playbackState(), media::PlaybackState::Playing);
        EXPECT_NE(player_->loadState() & media::LoadState::PlaythroughOK, 0u);
    }

    inline static std::unique_ptr<media_test::LoopbackStreamServer> server_;
    inline static std::optional<std::string> skipReason_;
    inline static std::optional<std::string> startError_;
    std::shared_ptr<StreamPlayer> player_;
    media::StreamTimings previousTimings_;
    std::shared_ptr<std::vector<std::string>> logLines_;
    std::shared_ptr<std::vector<media::StreamStatus>> statuses_;
    foundation::NotificationCenter::Token observer_;
};

TEST_F(StreamPlayerRoadsTest, AStreamThatCannotStartFailsWithOneLineNamingTheReason) {
    // Nothing listens on a port that was just found free, so the connection is refused at once.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(media_test::freeLoopbackPort()) + "/x.mp3";
    const struct {
        std::string url;
        std::string reason;
    } cases[] = {
        {refused, "connection refused"},
        {server_->url(media_test::LoopbackStreamServer::kNotFoundPath), "server answered 404 Not Found"},
        {server_->url(media_test::LoopbackStreamServer::kPagePath), "not an audio stream"},
        {server_->url(media_test::LoopbackStreamServer::kSilentPath), "no audio for 1.5 s"},
        {"ftp://127.0.0.1/x.mp3", "unsupported address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        logLines_->clear();
        statuses_->clear();
        play(c.url);
        // Only for http addresses is the opening state expected; the ftp address is left out of
        // this check. The main loop has not been run since play(), so no outcome has been awaited
        // yet.
        if (c.url.rfind("http", 0) == 0) {
            EXPECT_EQ(player_->status(), media::StreamStatus::Opening);
            EXPECT_EQ(player_->playbackState(), media::PlaybackState::Interrupted);
        }
        ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Failed; }))
            << "status " << static_cast<int>(player_->status());
        EXPECT_EQ(player_->failureReason(), c.reason);
        EXPECT_EQ(player_->playbackState(), media::PlaybackState::Stopped);
        EXPECT_EQ(player_->loadState(), media::LoadState::Unknown);
        EXPECT_FALSE(saw(media::StreamStatus::Playing));
        EXPECT_TRUE(player_->timedMetadata().empty());
        // Nothing more comes later, such as a retry.
        dispatch::RunLoop::main().runFor(0.5);
        // Compares the whole list, so a second line from a hidden retry would fail here as well as
        // a wrong text.
        EXPECT_EQ(*logLines_,
                  std::vector<std::string>{"Stream " + c.url + " could not be played: " + c.reason});
        EXPECT_EQ(player_->status(), media::StreamStatus::Failed);

        // Play again tries again.
        statuses_->clear();
        player_->play();
        // The log is awaited and not the status: the first attempt already ended in Failed, and
        // only a second line proves that another one has ended too.
        EXPECT_TRUE(pumpUntil([&] { return logLines_->size() == 2; }));
        EXPECT_EQ(player_->status(), media::StreamStatus::Failed);
        player_->stop();
    }
}

TEST_F(StreamPlayerRoadsTest, AStreamThatDropsIsReopenedAndPlaysOn) {
    using Server = media_test::LoopbackStreamServer;
    // Once with the stream's own address and once through a playlist; the log has to name the
    // address that was given to the player in both cases.
    for (const char* path : {Server::kStreamPath, Server::kPlaylistPath}) {
        SCOPED_TRACE(path);
        const std::string url = server_->url(path);
        playUntilAudio(url);
        const int requests = server_->streamRequests();
        logLines_->clear();
        statuses_->clear();

        server_->goAway();
        ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Reconnecting; }))
            << "status " << static_cast<int>(player_->status());
        EXPECT_EQ(player_->playbackState(), media::PlaybackState::Interrupted);
        // Has to stay well below the 1.4 seconds (0.2 + 0.4 + 0.8) after which the player gives
        // up.
        dispatch::RunLoop::main().runFor(0.5); // a refused attempt or two meanwhile
        EXPECT_EQ(player_->status(), media::StreamStatus::Reconnecting);
        std::string error;
        ASSERT_TRUE(server_->comeBack(&error)) << error;
        ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Playing; }))
            << "status " << static_cast<int>(player_->status());
        // More than before, not exactly one more, since reopening may take several requests.
        EXPECT_GT(server_->streamRequests(), requests);
        // One line for the drop and one for the return; the refused attempts in between add none.
        ASSERT_EQ(logLines_->size(), 2u);
        // Only the start is compared, as the reason after the colon is not fixed.
        EXPECT_EQ(logLines_->at(0).rfind("Stream " + url + " dropped: ", 0), 0u) << logLines_->at(0);
        EXPECT_EQ(logLines_->at(1), "Stream " + url + " reopened");
        EXPECT_FALSE(saw(media::StreamStatus::Failed));
        player_->stop();
    }
}

TEST_F(StreamPlayerRoadsTest, AStreamThatStaysAwayFailsOnceTheBackOffIsSpent) {
    const std::string url = server_->url(media_test::LoopbackStreamServer::kStreamPath);
    playUntilAudio(url);
    // Drops whatever was logged up to the first audio, so the count below covers only the drop and
    // the giving up.
    logLines_->clear();
    server_->goAway();
    ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Reconnecting; }));
    const auto gaveUpAfter = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Failed; }));
    // Waits of 0.2, 0.4 and 0.8 s came first.
    EXPECT_GE(std::chrono::steady_clock::now() - gaveUpAfter, std::chrono::milliseconds(1400));
    EXPECT_EQ(player_->playbackState(), media::PlaybackState::Stopped);
    // The reason comes from the attempts to reopen, which meet a closed port, and not from the
    // drop itself.
    EXPECT_EQ(player_->failureReason(), "connection refused");
    ASSERT_EQ(logLines_->size(), 2u);
    EXPECT_EQ(logLines_->back(), "Stream " + url + " could not be reopened: connection refused");
}

TEST_F(StreamPlayerRoadsTest, AStreamThatStallsIsReopened) {
    playUntilAudio(server_->url(media_test::LoopbackStreamServer::kStreamPath));
    const int requests = server_->streamRequests();
    statuses_->clear();
    // The server keeps running and only stops sending, so the player has to notice the silence by
    // itself.
    server_->holdData(true);
    // The burst runs out, then the buffer; after the no-data time the player opens the stream anew.
    ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Stalled; }, 15));
    EXPECT_EQ(player_->playbackState(), media::PlaybackState::Interrupted);
    EXPECT_NE(player_->loadState() & media::LoadState::Stalled, 0u);
    // A stall alone does not reopen the stream; that follows when the 1.5 second limit is over,
    // well within these five seconds.
    ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Reconnecting; }, 5));
    // The new request needs data to play, so the server has to send again before Playing is
    // awaited.
    server_->holdData(false);
    ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Playing; }));
    EXPECT_GT(server_->streamRequests(), requests);
}

TEST_F(StreamPlayerRoadsTest, APausedStreamDownloadsNothingAndResumesLive) {
    playUntilAudio(server_->url(media_test::LoopbackStreamServer::kStreamPath));
    const int requests = server_->streamRequests();
    player_->pause();
    EXPECT_EQ(player_->status(), media::StreamStatus::Paused);
    EXPECT_EQ(player_->playbackState(), media::PlaybackState::Paused);
    // Pausing has to close the connection, which is seen from the server's side and not taken from
    // the player's state.
    EXPECT_TRUE(pumpUntil([&] { return server_->openStreams() == 0; }, 5)) << "still downloading";
    // However long the pause, nothing drops and nothing is reopened meanwhile.
    dispatch::RunLoop::main().runFor(kNoDataTimeout + 0.5);
    EXPECT_EQ(player_->status(), media::StreamStatus::Paused);
    EXPECT_EQ(server_->streamRequests(), requests);

    player_->play();
    // Playing again means connecting again, so the player is not shown as playing until audio
    // arrives.
    EXPECT_EQ(player_->playbackState(), media::PlaybackState::Interrupted);
    ASSERT_TRUE(pumpUntil([&] { return player_->status() == media::StreamStatus::Playing; }));
    // Exactly one more request: none would mean old audio from a buffer, two a needless reconnect.
    EXPECT_EQ(server_->streamRequests(), requests + 1) << "resumed from a buffer, not live";
    EXPECT_TRUE(logLines_->empty()) << logLines_->front();
}

TEST_F(StreamPlayerRoadsTest, AnHTTPSStreamPlaysOnlyWithATrustedCertificate) {
    test_support::HttpsTestServer station;
    // The path is a regular expression, hence the escaped dot. The handler keeps its own copy of
    // the tone and sends it as one finite response.
    station.get("/stream\\.mp3",
                [tone = server_->tone()](const httplib::Request&, httplib::Response& response) {
                    response.set_content(tone, "audio/mpeg");
                });
    std::string error;
    ASSERT_TRUE(station.start(&error)) << error;
    // An authority that did not issue the station's certificate, for the case where trust is set
    // up but for somebody else.
    const auto otherAuthority = test_support::TestTLS::create(&error);
    ASSERT_TRUE(otherAuthority) << error;
    const char* previous = std::getenv("SSL_CERT_FILE");
    // Copied at once, because the pointer from getenv may no longer be valid after the variable is
    // changed.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;

    // One server and one address in all cases; only the trusted authorities change. Without the
    // variable the system's store applies, which does not know the test's own authority.
    const struct {
        const char* trusting;
        std::optional<std::string> certificateFile;
        bool plays;
    } cases[] = {
        {"its authority", station.caFile(), true},
        {"another authority", otherAuthority->caFile(), false},
        {"the system's store", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trusting);
        // Set before play(), so that the connection opened by it meets the store of this case.
        if (c.certificateFile)
            ::setenv("SSL_CERT_FILE", c.certificateFile->c_str(), 1);
        else
            ::unsetenv("SSL_CERT_FILE");
        logLines_->clear();
        play(station.url("/stream.mp3"));
        const auto expected = c.plays ? media::StreamStatus::Playing : media::StreamStatus::Failed;
        EXPECT_TRUE(pumpUntil([&] { return player_->status() == expected; }))
            << "status " << static_cast<int>(player_->status()) << ", "
            << ::testing::PrintToString(*logLines_);
        if (!c.plays) {
            // The log is compared only for the refused cases, where the one line has to name the
            // certificate and not a general connection error.
            EXPECT_EQ(*logLines_,
                      std::vector<std::string>{"Stream " + station.url("/stream.mp3") +
                                               " could not be played: server certificate not trusted"});
        }
        player_->stop();
    }
    // Only EXPECT checks stand between the first change and this point, so the variable is put
    // back even after a failed case. A variable that was unset before is removed, not left empty.
    if (saved)
        ::setenv("SSL_CERT_FILE", saved->c_str(), 1);
    else
        ::unsetenv("SSL_CERT_FILE");
    station.stop();
}

// Uses no fixture, as the view needs neither a server nor a stream.
TEST(StreamPlayerView, StaysZeroSizedAndHidden) {
    const auto player = StreamPlayer::shared();
    const ui::ViewPtr view = player->view();
    ASSERT_TRUE(view);
    // Asking twice has to give the same view, so a caller may keep it or fetch it again.
    EXPECT_EQ(player->view(), view);
    view->setFrame({});
    // Fitting the size to the content must not make the view grow from the empty frame set just
    // before.
    view->sizeToFit();
    EXPECT_EQ(view->frame().size.width, 0);
    EXPECT_EQ(view->frame().size.height, 0);
    EXPECT_TRUE(view->isHidden());
}

} // namespace
