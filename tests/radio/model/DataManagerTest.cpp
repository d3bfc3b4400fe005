/*
 * Runs DataManager's requests against a local HTTPS server and checks what reaches the closures,
 * on which thread, and what becomes of the debug lines and the network indicator. One server with
 * fixed routes serves the whole suite, while settings and log capture are set up afresh for each
 * test and undone after it. Closures write into a shared, mutex-guarded Outcome from a background
 * queue; meanwhile the test body pumps the main run loop until the outcome is filled or an
 * expected debug line shows up. Assertions then read the outcome under the same lock.
 */
#include "radio/model/DataManager.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "tests/radio/model/DebugLogCapture.h"
#include "tests/support/HttpsTestServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

// Copies by iterator, so zero bytes survive and an empty block gives an empty string.
std::string textOf(const foundation::Data& data) {
    return std::string(data.begin(), data.end());
}

/// What one completion or success closure saw; filled on a background queue, read on the main thread.
struct Outcome {
    // Guards the fields below, which are written and read on different threads.
    std::mutex mutex;
    bool called = false;
    // Kept apart from the flag so that a second call shows up; tests that check it first run the
    // loop a little longer to let one arrive.
    int calls = 0;
    bool onMainThread = false;
    std::optional<foundation::Data> data;
    foundation::ErrorPtr error;
    // Debug lines captured up to the moment of the call; tells whether a line was written before
    // or after the completion.
    std::vector<std::string> linesAtCall;
    // Filled by a later block on the main queue, when `called` is already true, so a test has to
    // run the loop on before reading it.
    bool indicatorVisibleAfterCall = false;

    // Takes the lock itself: a thread that already holds `mutex` must not call it, since
    // std::mutex is not recursive.
    bool wasCalled() {
        std::lock_guard lock(mutex);
        return called;
    }
};

/// Two requests that wait for each other inside the server.
struct Rendezvous {
    std::mutex mutex;
    std::condition_variable changed;
    // Counts over the whole suite run; once it has reached 2, the route answers without waiting.
    int arrived = 0;
    // Client ports as the server sees them. A set drops duplicates, so two entries mean two
    // separate connections.
    std::set<int> clientPorts;
};

// The server and the rendezvous are static and shared by the tests; the previous settings and the
// log capture belong to one test. Tests run on the main thread, which is why they have to pump
// `loop_` for main-queue work to happen at all.
class DataManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dispatch::RunLoop::main(); // this thread is the main thread
        server_ = new test_support::HttpsTestServer();
        // Made before the server starts, because the /together handler dereferences it on a server
        // thread.
        rendezvous_ = new Rendezvous();
        addRoutes(*server_);
        std::string error;
        ASSERT_TRUE(server_->start(&error)) << error;
        // Set once, before any transfer reads it.
        ::setenv("SSL_CERT_FILE", server_->caFile().c_str(), 1);
    }

    static void TearDownTestSuite() {
        // The server goes first: the rendezvous must not be freed while a handler could still use
        // it.
        delete server_;
        server_ = nullptr;
        delete rendezvous_;
        rendezvous_ = nullptr;
    }

    void SetUp() override {
        loop_ = &dispatch::RunLoop::main();
        // setSettings hands back the settings that were in force; they are kept here so that
        // TearDown can restore them even after a test has installed others.
        previousSettings_ = DataManager::setSettings(fastSettings());
        // The counter is static, so without this reset a test would also see the requests of the
        // tests before it.
        catalogueRequests_ = 0;
    }
    void TearDown() override { DataManager::setSettings(previousSettings_); }

    static void addRoutes(test_support::HttpsTestServer& server) {
        server.get("/api/stations", [](const httplib::Request&, httplib::Response& response) {
            ++catalogueRequests_;
            response.set_content(R"({"station":[{"name":"A"}]})", "application/json");
        });
        server.get("/doc", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("not even JSON", "text/plain");
        });
        server.get("/empty",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        server.get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("gone", "text/plain");
        });
        // The body would pass for a catalogue, so the status alone tells this answer from a good
        // one.
        server.get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content(R"({"station":[]})", "application/json");
        });
        server.get("/stall", [&server](const httplib::Request&, httplib::Response& response) {
            // Longer than the 1.0 s request time-out of fastSettings(), so the client gives up
            // before the text is sent.
            server.sleepUnlessStopping(2.5);
            response.set_content("late", "text/plain");
        });
        // A byte every 100 ms keeps the request time-out away; the whole transfer would take 4 s.
        server.get("/trickle", [&server](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain",
                                                  [&server](size_t offset, httplib::DataSink& sink) {
                                                      // `offset` is the number of bytes sent so far: 40
                                                      // single bytes, 0.1 s apart, make up the 4 s. A
                                                      // false result from the sleep ends the body early
                                                      // too.
                                                      if (offset >= 40 || !server.sleepUnlessStopping(0.1)) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      return sink.write("x", 1);
                                                  });
        });
        // Each answer waits until two requests are in: with one shared connection this would time out.
        server.get("/together", [](const httplib::Request& request, httplib::Response& response) {
            Rendezvous& r = *rendezvous_;
            // wait_for releases this lock while it waits, which lets the second handler in to
            // raise `arrived`.
            std::unique_lock lock(r.mutex);
            ++r.arrived;
            r.clientPorts.insert(request.remote_port);
            // The second arrival wakes the first; its own wait returns at once because the
            // condition already holds.
            r.changed.notify_all();
            // False when no partner came within 5 s. The client's 1.0 s request time-out runs out
            // well before that.
            bool together = r.changed.wait_for(lock, 5s, [&] { return r.arrived >= 2; });
            response.set_content(together ? "together" : "alone", "text/plain");
        });
    }

    // Asks the server for its address, so it can be used only after SetUpTestSuite has created it.
    static DataManagerSettings fastSettings() {
        DataManagerSettings settings;
        settings.useBundledStationList = false;
        settings.stationListURL = server_->url("/api/stations");
        // Between the two slow routes: shorter than the 2.5 s stall, longer than the 0.1 s gaps of
        // /trickle.
        settings.timeoutIntervalForRequest = 1.0;
        settings.timeoutIntervalForResource = 30.0;
        return settings;
    }

    static void useSettings(DataManagerSettings settings) { DataManager::setSettings(std::move(settings)); }

    static std::string url(const std::string& path) { return server_->url(path); }

    /// A completion for performDataRequest that records into `outcome`.
    DataManager::DataCompletion recordInto(std::shared_ptr<Outcome> outcome) {
        // The closure shares ownership of the outcome, so a late call still writes to live memory.
        // It also reads `capture_` through `this`, so the fixture has to exist when it runs.
        return [outcome, this](std::optional<foundation::Data> data, foundation::ErrorPtr error) {
            // Held to the end of the closure, so wasCalled() cannot return true before the data,
            // error and lines are in place.
            std::lock_guard lock(outcome->mutex);
            outcome->called = true;
            ++outcome->calls;
            outcome->onMainThread = dispatch::isMainThread();
            outcome->data = std::move(data);
            outcome->error = std::move(error);
            // Locks the capture's mutex inside the outcome's. Keep that order wherever both are
            // needed; the log sink takes only its own.
            outcome->linesAtCall = capture_.lines();
            // Queued behind this call, so it sees the indicator as the completion left it.
            dispatch::mainQueue()->async([outcome] {
                std::lock_guard lock(outcome->mutex);
                outcome->indicatorVisibleAfterCall =
                    ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible();
            });
        };
    }
    // Maps a success to a completion with a null error, so one Outcome serves both kinds of
    // closure. A success closure hears nothing of a failure: the outcome then simply stays
    // uncalled.
    DataManager::SuccessClosure successInto(std::shared_ptr<Outcome> outcome) {
        auto completion = recordInto(outcome);
        return [completion](foundation::Data data) { completion(std::move(data), nullptr); };
    }

    // Returns false if the time runs out first. Blocks on the main queue run while it waits.
    bool waitFor(const std::shared_ptr<Outcome>& outcome, double seconds = 10.0) {
        return loop_->runUntil([&] { return outcome->wasCalled(); }, seconds);
    }
    // Counts whole-line matches: with lines "a", "b", "a", waiting for "a" two times succeeds.
    bool waitForLine(const std::string& line, std::size_t times = 1, double seconds = 10.0) {
        return loop_->runUntil(
            [&] {
                auto lines = capture_.lines();
                return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line)) >= times;
            },
            seconds);
    }

    static void showIndicator() {
        ui::Application::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    }
    static bool indicatorVisible() {
        return ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible();
    }

    static inline test_support::HttpsTestServer* server_ = nullptr;
    static inline Rendezvous* rendezvous_ = nullptr;
    static inline std::atomic<int> catalogueRequests_{0};

    dispatch::RunLoop* loop_ = nullptr;
    DataManagerSettings previousSettings_;
    // Being a member, it is installed before SetUp and removed after TearDown, so lines from both
    // are captured as well.
    DebugLogCapture capture_;
};

TEST_F(DataManagerTest, A200ResponseHandsOnTheBytesAndLeavesTheIndicatorAlone) {
    showIndicator();
    auto outcome = std::make_shared<Outcome>();
    DataManager::fetchDataFromURLString(url("/doc"), successInto(outcome));
    ASSERT_TRUE(waitFor(outcome));
    // Leaves time for a second call, a late debug line or a change of the indicator, which the
    // checks below rule out.
    loop_->runFor(0.1);

    std::lock_guard lock(outcome->mutex);
    ASSERT_TRUE(outcome->data);
    EXPECT_EQ(textOf(*outcome->data), "not even JSON");
    EXPECT_FALSE(outcome->onMainThread);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(indicatorVisible());
    EXPECT_TRUE(capture_.lines().empty());
}

TEST_F(DataManagerTest, AnEmpty200BodyIsAnEmptyBlockOfBytes) {
    auto settings = fastSettings();
    // fetchStationList takes no address; it reads the one in the settings, so the route is chosen
    // here.
    settings.stationListURL = url("/empty");
    useSettings(settings);

    auto request = std::make_shared<Outcome>();
    DataManager::performDataRequest(*foundation::URL::withString(url("/empty")), recordInto(request));
    auto fetch = std::make_shared<Outcome>();
    DataManager::fetchStationList(successInto(fetch));
    ASSERT_TRUE(waitFor(request));
    ASSERT_TRUE(waitFor(fetch));

    for (const auto& outcome : {request, fetch}) {
        std::lock_guard lock(outcome->mutex);
        // The optional has to hold a value: an empty body is told apart from no data at all.
        ASSERT_TRUE(outcome->data);
        EXPECT_TRUE(outcome->data->empty());
        EXPECT_EQ(outcome->error, nullptr);
        EXPECT_FALSE(outcome->onMainThread);
    }
}

TEST_F(DataManagerTest, TheStationListComesFromTheCatalogueURL) {
    auto outcome = std::make_shared<Outcome>();
    DataManager::fetchStationList(successInto(outcome));
    ASSERT_TRUE(waitFor(outcome));

    std::lock_guard lock(outcome->mutex);
    ASSERT_TRUE(outcome->data);
    EXPECT_EQ(textOf(*outcome->data), R"({"station":[{"name":"A"}]})");
    EXPECT_FALSE(outcome->onMainThread);
    EXPECT_EQ(catalogueRequests_, 1);
}

TEST_F(DataManagerTest, A404BecomesTheLoadersErrorAndSwitchesTheIndicatorOffAfterTheCompletion) {
    showIndicator();
    auto outcome = std::make_shared<Outcome>();
    DataManager::performDataRequest(*foundation::URL::withString(url("/missing")), recordInto(outcome));
    ASSERT_TRUE(waitFor(outcome));
    // The switch-off comes after the completion, so the loop has to run on. The block queued by
    // recordInto() gets its turn here too.
    EXPECT_TRUE(loop_->runUntil([] { return !indicatorVisible(); }, 5.0));

    std::lock_guard lock(outcome->mutex);
    EXPECT_FALSE(outcome->data);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_EQ(outcome->error->domain(), "de.zemo-wave.ZEMO-Wave");
    EXPECT_EQ(outcome->error->code(), 404);
    EXPECT_EQ(outcome->error->localizedDescription(), "HTTP status code has unexpected value.");
    EXPECT_EQ(outcome->error->userInfo().size(), 1u);
    // For a bad status the line is already written when the completion runs; for a transport error
    // it follows.
    EXPECT_EQ(outcome->linesAtCall, std::vector<std::string>{"API: HTTP status code has unexpected value"});
    // Still on in a block queued by the completion, so the switch-off happened later than that.
    EXPECT_TRUE(outcome->indicatorVisibleAfterCall);
    EXPECT_FALSE(outcome->onMainThread);
}

TEST_F(DataManagerTest, BadStatusesNeverReachTheSuccessClosures) {
    auto settings = fastSettings();
    settings.stationListURL = url("/broken");
    useSettings(settings);
    auto fetch = std::make_shared<Outcome>();
    auto document = std::make_shared<Outcome>();
    DataManager::fetchStationList(successInto(fetch));
    DataManager::fetchDataFromURLString(url("/broken"), successInto(document));
    // With no error path in a success closure, the debug lines are the sign that the failures have
    // been handled.
    EXPECT_TRUE(waitForLine("API TIMEOUT OR ERROR"));
    // Both requests get a 500, hence the line is expected twice.
    EXPECT_TRUE(waitForLine("API: HTTP status code has unexpected value", 2));
    loop_->runFor(0.2);
    EXPECT_FALSE(fetch->wasCalled());
    EXPECT_FALSE(document->wasCalled());
}

TEST_F(DataManagerTest, AStallPastTheRequestTimeOutIsATransportError) {
    showIndicator();
    auto outcome = std::make_shared<Outcome>();
    auto started = std::chrono::steady_clock::now();
    DataManager::performDataRequest(*foundation::URL::withString(url("/stall")), recordInto(outcome));
    ASSERT_TRUE(waitFor(outcome));
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(loop_->runUntil([] { return !indicatorVisible(); }, 5.0));

    std::lock_guard lock(outcome->mutex);
    EXPECT_FALSE(outcome->data);
    ASSERT_NE(outcome->error, nullptr);
    // An answer would take at least the 2.5 s of the route, so a shorter time shows that the
    // client gave up by itself at about 1.0 s.
    EXPECT_LT(elapsed, 2400ms);
    EXPECT_TRUE(outcome->linesAtCall.empty()); // the line follows the completion
    auto lines = capture_.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "API ERROR: " + outcome->error->localizedDescription());
    EXPECT_TRUE(outcome->indicatorVisibleAfterCall);
}

TEST_F(DataManagerTest, ATransferPastTheResourceTimeOutIsATransportError) {
    auto settings = fastSettings();
    settings.timeoutIntervalForRequest = 1.0;
    // A byte every 0.1 s keeps the 1.0 s limit from running out, which leaves this one to end the
    // transfer: after about 1.5 s instead of 4 s.
    settings.timeoutIntervalForResource = 1.5;
    useSettings(settings);
    auto outcome = std::make_shared<Outcome>();
    auto started = std::chrono::steady_clock::now();
    DataManager::fetchDataFromURLString(url("/trickle"), successInto(outcome));
    // Waits for the two lines, as the success closure is expected to stay silent.
    EXPECT_TRUE(loop_->runUntil([&] { return capture_.lines().size() >= 2; }, 10.0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3500ms);
    EXPECT_FALSE(outcome->wasCalled());
    // The completion reports first, then the loader names the transport error.
    auto lines = capture_.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "API TIMEOUT OR ERROR");
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // text is left open.
    EXPECT_EQ(lines[1].rfind("API ERROR: ", 0), 0u) << lines[1];
}

TEST_F(DataManagerTest, OverlappingRequestsRunOnSeparateSessionsAtOnce) {
    // One request first: the server library sets up its shared state then, before two of its threads run at
    // once (ThreadSanitizer cannot see that library's own synchronisation).
    auto warmUp = std::make_shared<Outcome>();
    DataManager::fetchDataFromURLString(url("/doc"), successInto(warmUp));
    ASSERT_TRUE(waitFor(warmUp));

    auto first = std::make_shared<Outcome>();
    auto second = std::make_shared<Outcome>();
    DataManager::fetchDataFromURLString(url("/together"), successInto(first));
    // Sent before the first is waited for; otherwise the first would sit alone in the server until
    // it timed out.
    DataManager::fetchDataFromURLString(url("/together"), successInto(second));
    ASSERT_TRUE(waitFor(first));
    ASSERT_TRUE(waitFor(second));

    for (const auto& outcome : {first, second}) {
        std::lock_guard lock(outcome->mutex);
        ASSERT_TRUE(outcome->data);
        EXPECT_EQ(textOf(*outcome->data), "together");
    }
    std::lock_guard lock(rendezvous_->mutex);
    EXPECT_EQ(rendezvous_->clientPorts.size(), 2u);
}

TEST_F(DataManagerTest, AnUnreachableHostIsATransportError) {
    auto outcome = std::make_shared<Outcome>();
    // Port 1 on loopback: nothing listens, the connection is refused at once.
    DataManager::performDataRequest(*foundation::URL::withString("https://127.0.0.1:1/api/stations"),
                                    recordInto(outcome));
    ASSERT_TRUE(waitFor(outcome));
    std::lock_guard lock(outcome->mutex);
    EXPECT_FALSE(outcome->data);
    ASSERT_NE(outcome->error, nullptr);
    EXPECT_FALSE(outcome->onMainThread);
}

TEST_F(DataManagerTest, TextsThatAreNoURLMakeNoRequest) {
    auto settings = fastSettings();
    settings.stationListURL = "not a url";
    useSettings(settings);
    auto fetch = std::make_shared<Outcome>();
    auto document = std::make_shared<Outcome>();
    DataManager::fetchStationList(successInto(fetch));
    DataManager::fetchDataFromURLString("", successInto(document));
    // The host and port are those of the running server; the blank in the path is what makes this
    // no URL.
    DataManager::fetchDataFromURLString("https://127.0.0.1:" + std::to_string(server_->port()) + "/a b",
                                        successInto(document));
    // Nothing reports that a request was not made, so the test gives a wrong call a fixed time to
    // show itself.
    loop_->runFor(0.5);
    EXPECT_FALSE(fetch->wasCalled());
    EXPECT_FALSE(document->wasCalled());
    EXPECT_EQ(catalogueRequests_, 0);
}

TEST_F(DataManagerTest, TheBundledCatalogueIsReadOnAGlobalQueueWithoutNetwork) {
    auto settings = fastSettings();
    settings.useBundledStationList = true;
    // A working address whose requests are counted: the 0 at the end shows that the bundled list
    // was used in its place.
    settings.stationListURL = url("/api/stations");
    useSettings(settings);
    auto outcome = std::make_shared<Outcome>();
    DataManager::fetchStationList(successInto(outcome));
    ASSERT_TRUE(waitFor(outcome));
    loop_->runFor(0.1);

    std::ifstream file(std::string(ZEMO_RESOURCES_DIR) + "/stations.json", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::lock_guard lock(outcome->mutex);
    ASSERT_TRUE(outcome->data);
    EXPECT_EQ(textOf(*outcome->data), expected);
    EXPECT_FALSE(outcome->onMainThread);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(catalogueRequests_, 0);
}

TEST_F(DataManagerTest, DebugLinesStayQuietWhenLoggingIsOff) {
    // The capture has switched logging on, so it is switched off here for a request that is bound
    // to fail.
    radio::setDebugLoggingEnabled(false);
    auto outcome = std::make_shared<Outcome>();
    DataManager::fetchDataFromURLString("https://127.0.0.1:1/", successInto(outcome));
    loop_->runFor(0.5);
    // Back to the state the capture set up; its destructor then restores the one from before the
    // test.
    radio::setDebugLoggingEnabled(true);
    EXPECT_FALSE(outcome->wasCalled());
    EXPECT_TRUE(capture_.lines().empty());
}

} // namespace
