/*
 * Drives URLSession over real TLS against a local HTTPS server that is started once and shared by
 * the suite. A Probe hands the session a completion that records its arguments, and the test
 * thread blocks in wait() until the record is there. Two environment variables steer the code
 * under test: TMPDIR sends downloads to a private folder, and SSL_CERT_FILE names the CA to trust.
 * A call is recorded before its completion has returned, so tests that look at what comes later
 * call drain() on the delegate queue first.
 */
#include "platform/net/URLSession.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/net/URLError.h"
#include "tests/support/HttpsTestServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace net {
namespace {

// Upper bound for one wait(). It is well above the 5 s allowed to a failing request, so a
// completion that never comes fails the test instead of hanging it.
constexpr double kWatchdogSeconds = 15;

/// What one completion was called with, and how often.
struct Call {
    // Filled by data tasks only; downloads fill location instead, and the other field stays
    // nullopt.
    std::optional<foundation::Data> data;
    std::optional<foundation::URL> location;
    std::shared_ptr<const HTTPURLResponse> response;
    foundation::ErrorPtr error;
    // Has to be sampled inside the completion, because the thread that later reads the Call is the
    // test's own.
    bool onMainThread = false;
};

/// Records the calls of a completion; the test thread waits for them.
class Probe {
public:
    URLSession::DataTaskCompletion dataCompletion() {
        // The lambda holds the shared state and not the Probe, so a late call still writes to live
        // memory after the Probe has gone out of scope.
        return [state = state_](std::optional<foundation::Data> data,
                                std::shared_ptr<const HTTPURLResponse> response, foundation::ErrorPtr error) {
            Call call{std::move(data), std::nullopt, std::move(response), std::move(error),
                      dispatch::isMainThread()};
            state->record(std::move(call));
        };
    }

    /// `inspect` runs inside the completion, while a download's file still exists.
    URLSession::DownloadTaskCompletion downloadCompletion(std::function<void(const Call&)> inspect = {}) {
        return [state = state_, inspect = std::move(inspect)](std::optional<foundation::URL> location,
                                                              std::shared_ptr<const HTTPURLResponse> response,
                                                              foundation::ErrorPtr error) {
            Call call{std::nullopt, std::move(location), std::move(response), std::move(error),
                      dispatch::isMainThread()};
            // Runs before the call is recorded. What inspect writes to the test's variables is
            // therefore complete, and visible through the mutex, once wait() returns.
            if (inspect)
                inspect(call);
            state->record(std::move(call));
        };
    }

    /// The first call, once it came (the test fails on the watchdog otherwise).
    Call wait() {
        std::unique_lock lock(state_->mutex);
        // The predicate is checked before sleeping, so a call that came before wait() is not
        // missed.
        bool called = state_->changed.wait_for(lock, std::chrono::duration<double>(kWatchdogSeconds),
                                               [&] { return !state_->calls.empty(); });
        EXPECT_TRUE(called) << "the completion was not called";
        // Returns a copy and leaves the record in place, so wait() can be repeated and callCount()
        // still counts it. After a time-out the Call is empty and its error is null, just as in a
        // success without data.
        return called ? state_->calls.front() : Call{};
    }

    // A snapshot only: to show that no second call follows, let the delegate queue run empty
    // before asking.
    std::size_t callCount() const {
        std::lock_guard lock(state_->mutex);
        return state_->calls.size();
    }

private:
    // Shared between the Probe and the completions it handed out; the mutex guards calls, which
    // session threads append to while the test thread reads.
    struct State {
        void record(Call call) {
            {
                std::lock_guard lock(mutex);
                calls.push_back(std::move(call));
            }
            // Notifies after the lock is released, so the woken thread does not run straight into
            // a held mutex.
            changed.notify_all();
        }
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Call> calls;
    };
    // Copies of a Probe would share this state, while each default-constructed Probe gets its own,
    // as in the vectors of probes below.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// Waits until every block queued on `queue` so far has run.
void drain(const dispatch::QueuePtr& queue) {
    // The marker block goes in behind those already queued. Its arrival proves that they have
    // finished, provided the queue runs its blocks in order and one at a time.
    Probe probe;
    auto completion = probe.dataCompletion();
    queue->async([completion] { completion(std::nullopt, nullptr, nullptr); });
    probe.wait();
}

foundation::Data bigBody() {
    // The fixed seed gives the same 8 MiB on each call, so the route and the test can build the
    // body separately and still compare equal.
    std::mt19937 random(42);
    foundation::Data body(8 * 1024 * 1024);
    std::generate(body.begin(), body.end(), [&] { return static_cast<std::uint8_t>(random()); });
    return body;
}

std::string text(const std::optional<foundation::Data>& data) {
    // The placeholder keeps a missing body apart from an empty one in comparisons and failure
    // messages.
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
}

int unusedLoopbackPort() {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the kernel to pick a free one, and getsockname reads back which. After
    // the close nothing listens there, so a connection is refused as long as no other program
    // takes the port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

foundation::URL urlOf(const std::string& text) {
    auto url = foundation::URL::withString(text);
    EXPECT_TRUE(url) << text;
    // An ASSERT cannot be used in a function that returns a value, so after the failed EXPECT a
    // valid address lets the test run on.
    return url.value_or(*foundation::URL::withString("https://127.0.0.1/"));
}

// Both are in seconds. The first limits the silence between data, the second the whole transfer,
// so a steady but long answer can only hit the second.
URLSessionConfiguration withTimeouts(double request, double resource) {
    auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
    configuration.timeoutIntervalForRequest = request;
    configuration.timeoutIntervalForResource = resource;
    return configuration;
}

// Server, folder and counters are static because they outlive the single tests, so a test that
// changes shared state must leave it usable for the next one or rely on SetUp().
class URLSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dispatch::RunLoop::main(); // this thread is the main thread
        std::string pattern = (std::filesystem::temp_directory_path() / "zemo-wave-net-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X in place, so the pattern must be a
        // writable buffer and holds the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        downloadFolder_ = new std::string(pattern);
        // Copied because the setenv below may invalidate the pointer from getenv. If TMPDIR was
        // not set, the member stays null and the teardown removes the variable instead of
        // restoring it.
        if (const char* previous = std::getenv("TMPDIR"))
            previousTemporaryFolder_ = new std::string(previous);
        ::setenv("TMPDIR", downloadFolder_->c_str(), 1);

        // Created after TMPDIR is set, so that its CA files land in the folder the teardown
        // deletes. The routes are in place before the server starts to answer.
        server_ = new test_support::HttpsTestServer();
        addRoutes(*server_);
        std::string error;
        ASSERT_TRUE(server_->start(&error)) << error;
    }

    static void TearDownTestSuite() {
        // The server goes first, since its files are in the folder removed next.
        delete server_;
        server_ = nullptr;
        std::filesystem::remove_all(*downloadFolder_);
        delete downloadFolder_;
        if (previousTemporaryFolder_)
            ::setenv("TMPDIR", previousTemporaryFolder_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        delete previousTemporaryFolder_;
        previousTemporaryFolder_ = nullptr;
    }

    // Repeated for each test because the certificate test points this variable elsewhere or unsets
    // it.
    void SetUp() override { ::setenv("SSL_CERT_FILE", server_->caFile().c_str(), 1); }

    static void addRoutes(test_support::HttpsTestServer& server) {
        server.get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("Hello, world", "text/plain");
        });
        server.get("/empty",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        server.get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        server.get("/big", [](const httplib::Request&, httplib::Response& response) {
            // Built on the first request and kept for later ones; the initialisation of a local
            // static is safe between server threads.
            static const foundation::Data body = bigBody();
            response.set_content(reinterpret_cast<const char*>(body.data()), body.size(),
                                 "application/octet-stream");
        });
        server.get("/text", [](const httplib::Request&, httplib::Response& response) {
            std::string body;
            // Numbered lines compress well and still make the first and last line, 0 and 1999,
            // recognisable after decoding.
            for (int line = 0; line < 2000; ++line)
                body += "line " + std::to_string(line) + " of a compressible text\n";
            response.set_content(body, "text/plain");
        });
        server.get("/echo-header", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("X-Test"), "text/plain");
        });
        server.get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/hello");
        });
        server.get("/loop", [](const httplib::Request&, httplib::Response& response) {
            // Redirects to itself, so nothing but the client's redirect limit ends the request.
            response.set_redirect("/loop");
        });
        // No byte at all for 4 s.
        server.get("/stall", [&server](const httplib::Request&, httplib::Response& response) {
            server.sleepUnlessStopping(4);
            response.set_content("late", "text/plain");
        });
        // Headers and a first chunk, then nothing.
        server.get("/stall-after-start", [&server](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain",
                                                  [&server](std::size_t offset, httplib::DataSink& sink) {
                                                      // The offset is the number of bytes already sent:
                                                      // the first call sends 5, and the second, at offset
                                                      // 5, goes silent for 4 s and then ends the body.
                                                      if (offset == 0)
                                                          return sink.write("first", 5);
                                                      server.sleepUnlessStopping(4);
                                                      sink.done();
                                                      return true;
                                                  });
        });
        // One byte every 100 ms for 10 s: never idle, but long.
        server.get("/trickle", [&server](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain",
                                                  [&server](std::size_t offset, httplib::DataSink& sink) {
                                                      // One byte is sent per call, so offset 100 is
                                                      // reached after 100 pauses of 0.1 s. A false result
                                                      // from the sleep ends the body early.
                                                      if (offset >= 100 || !server.sleepUnlessStopping(0.1)) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      return sink.write(".", 1);
                                                  });
        });
        // Counts how many requests are inside at once.
        server.get("/slow", [&server](const httplib::Request&, httplib::Response& response) {
            // Raises the maximum without a lock. With now 2 and seen 1 the exchange stores 2; if
            // another thread got there first, the failed exchange reloads seen with 2 and the loop
            // ends.
            int now = ++inside_;
            int seen = mostInside_.load();
            while (now > seen && !mostInside_.compare_exchange_weak(seen, now)) {
            }
            // The pause holds the request inside long enough for a parallel one to arrive and be
            // counted with it.
            server.sleepUnlessStopping(0.3);
            // Counted out before the response is sent. A client limited to one connection sends
            // its next request only after that response, so the two never overlap in the count.
            --inside_;
            response.set_content("ok", "text/plain");
        });
    }

    /// The test's CA files live in the same folder; only download files count.
    static bool downloadFolderIsEmpty() {
        for (const auto& entry : std::filesystem::directory_iterator(*downloadFolder_)) {
            // The prefix has to match the names that downloads get. If they drift apart, the check
            // for a file during a running download fails.
            if (entry.path().filename().string().starts_with("zemo-wave-download-"))
                return false;
        }
        return true;
    }

    static test_support::HttpsTestServer* server_;
    static std::string* downloadFolder_;
    static std::string* previousTemporaryFolder_;
    // Atomic because the handlers change it on server threads. It falls back to 0 by itself, while
    // mostInside_ only grows and has to be reset by the test that reads it.
    static std::atomic<int> inside_;
    static std::atomic<int> mostInside_;
};

test_support::HttpsTestServer* URLSessionTest::server_ = nullptr;
std::string* URLSessionTest::downloadFolder_ = nullptr;
std::string* URLSessionTest::previousTemporaryFolder_ = nullptr;
std::atomic<int> URLSessionTest::inside_{0};
std::atomic<int> URLSessionTest::mostInside_{0};

TEST_F(URLSessionTest, DataTaskDeliversBodyAndResponseOffTheMainThread) {
    auto session =
        URLSession::sessionWithConfiguration(URLSessionConfiguration::defaultSessionConfiguration());
    Probe probe;
    auto task = session->dataTaskWithURL(urlOf(server_->url("/hello")), probe.dataCompletion());
    // A new task does nothing until resume().
    EXPECT_EQ(task->state(), URLSessionTaskState::Suspended);
    task->resume();
    Call call = probe.wait();
    EXPECT_EQ(call.error, nullptr);
    EXPECT_EQ(text(call.data), "Hello, world");
    ASSERT_NE(call.response, nullptr);
    EXPECT_EQ(call.response->statusCode(), 200);
    // The name is asked for in lower case on purpose: header names must match without regard to
    // case.
    EXPECT_EQ(call.response->valueForHTTPHeaderField("content-type"), "text/plain");
    EXPECT_EQ(call.response->URL().absoluteString(), server_->url("/hello"));
    EXPECT_FALSE(call.onMainThread);
    // wait() can return while the completion is still running, so this holds only if the task is
    // marked Completed before its completion is called.
    EXPECT_EQ(task->state(), URLSessionTaskState::Completed);
}

// An HTTP status such as 404 is an answer and not an error: its body and response are delivered as
// for a 200. After a redirect the response carries the address that was finally reached.
TEST_F(URLSessionTest, StatusesAndBodiesAreReportedAsReceived) {
    struct Case {
        const char* path;
        std::int64_t status;
        std::string body;
        std::string finalPath;
    };
    const Case cases[] = {
        {"/empty", 200, "", "/empty"},
        {"/missing", 404, "not here", "/missing"},
        {"/redirect", 200, "Hello, world", "/hello"},
    };
    auto session = URLSession::sharedSession();
    for (const Case& c : cases) {
        Probe probe;
        // The test keeps no reference to the task, so the session has to keep it alive until the
        // completion has run.
        session->dataTaskWithURL(urlOf(server_->url(c.path)), probe.dataCompletion())->resume();
        Call call = probe.wait();
        EXPECT_EQ(call.error, nullptr) << c.path;
        ASSERT_TRUE(call.data) << c.path << ": a body, even an empty one";
        EXPECT_EQ(text(call.data), c.body) << c.path;
        ASSERT_NE(call.response, nullptr) << c.path;
        EXPECT_EQ(call.response->statusCode(), c.status) << c.path;
        EXPECT_EQ(call.response->URL().absoluteString(), server_->url(c.finalPath)) << c.path;
    }
}

TEST_F(URLSessionTest, LargeAndCompressedBodiesArriveWhole) {
    auto session = URLSession::sharedSession();
    Probe big;
    session->dataTaskWithURL(urlOf(server_->url("/big")), big.dataCompletion())->resume();
    Call call = big.wait();
    ASSERT_EQ(call.error, nullptr);
    ASSERT_TRUE(call.data);
    EXPECT_TRUE(*call.data == bigBody());

    Probe compressed;
    session->dataTaskWithURL(urlOf(server_->url("/text")), compressed.dataCompletion())->resume();
    call = compressed.wait();
    ASSERT_EQ(call.error, nullptr);
    ASSERT_NE(call.response, nullptr);
    // The header shows that the body really travelled compressed; the plain text checked below
    // shows that it was decoded on the way in.
    EXPECT_TRUE(call.response->valueForHTTPHeaderField("Content-Encoding").has_value());
    std::string body = text(call.data);
    EXPECT_TRUE(body.starts_with("line 0 of a compressible text\n"));
    EXPECT_TRUE(body.ends_with("line 1999 of a compressible text\n"));
}

TEST_F(URLSessionTest, RequestCarriesItsHeaderFields) {
    URLRequest request = URLRequest::requestWithURL(urlOf(server_->url("/echo-header")));
    // The value comes first and the field name second.
    ASSERT_TRUE(request.setValueForHTTPHeaderField("from the test", "X-Test"));
    Probe probe;
    URLSession::sharedSession()->dataTaskWithRequest(request, probe.dataCompletion())->resume();
    EXPECT_EQ(text(probe.wait().data), "from the test");
}

constexpr const char* kNeedsWebAddress =
    "unsupported URL (a request needs an absolute http or https address)";

TEST_F(URLSessionTest, TransportFailuresBecomeURLErrors) {
    struct Case {
        const char* name;
        URLSessionConfiguration configuration;
        std::string url;
        std::int64_t code;
        std::string descriptionStart;
    };
    const std::string refused = "https://127.0.0.1:" + std::to_string(unusedLoopbackPort()) + "/";
    // Each time-out case is set so that only one limit can strike. /trickle sends a byte every 0.1
    // s and never reaches the 2 s of silence, so the total of 1 s ends it; /stall is silent for 4
    // s and hits the 1 s request limit long before the 30 s. The last five addresses do parse as
    // URLs, so it is the session that must turn them down.
    const Case cases[] = {
        {"no byte within the request time-out", withTimeouts(1, 30), server_->url("/stall"),
         kURLErrorTimedOut, "The request timed out. (no data received for 1 seconds)"},
        {"stall after the first bytes", withTimeouts(1, 30), server_->url("/stall-after-start"),
         kURLErrorTimedOut, "The request timed out. (no data received for 1 seconds)"},
        {"past the resource time-out", withTimeouts(2, 1), server_->url("/trickle"), kURLErrorTimedOut,
         "The request timed out. (curl: Operation timed out after"},
        {"connection refused", withTimeouts(2, 30), refused, kURLErrorCannotConnectToHost,
         "Could not connect to the server. (curl: Failed to connect to 127.0.0.1 port"},
        {"too many redirects", withTimeouts(2, 30), server_->url("/loop"), kURLErrorHTTPTooManyRedirects,
         "too many HTTP redirects (curl: Maximum (10) redirects followed)"},
        {"unsupported scheme", withTimeouts(2, 30), "ftp://127.0.0.1/file", kURLErrorUnsupportedURL,
         kNeedsWebAddress},
        {"relative reference", withTimeouts(2, 30), "/stations.json", kURLErrorUnsupportedURL,
         kNeedsWebAddress},
        {"relative reference that looks like a host", withTimeouts(2, 30), "logo-https-mirror",
         kURLErrorUnsupportedURL, kNeedsWebAddress},
        {"mail address", withTimeouts(2, 30), "mailto:a@b.c", kURLErrorUnsupportedURL, kNeedsWebAddress},
        {"no host", withTimeouts(2, 30), "https://", kURLErrorUnsupportedURL, kNeedsWebAddress},
    };
    for (const Case& c : cases) {
        auto session = URLSession::sessionWithConfiguration(c.configuration);
        Probe probe;
        auto started = std::chrono::steady_clock::now();
        session->dataTaskWithURL(urlOf(c.url), probe.dataCompletion())->resume();
        Call call = probe.wait();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_NE(call.error, nullptr) << c.name;
        EXPECT_EQ(call.error->domain(), kURLErrorDomain) << c.name;
        EXPECT_EQ(call.error->code(), c.code) << c.name;
        // Only the start is compared, because the rest of curl's text holds times and port numbers
        // that change from run to run.
        EXPECT_TRUE(call.error->localizedDescription().starts_with(c.descriptionStart))
            << c.name << ": " << call.error->localizedDescription();
        // Holds for /stall-after-start too: headers and five bytes had arrived, yet a failed task
        // delivers neither a partial body nor a response.
        EXPECT_FALSE(call.data) << c.name;
        EXPECT_EQ(call.response, nullptr) << c.name;
        EXPECT_FALSE(call.onMainThread) << c.name;
        // The limits due here are 1 s, so 5 s leaves room for a slow machine and still catches a
        // request that ran on to its 30 s limit.
        EXPECT_LT(seconds, 5) << c.name << " took too long to fail";
    }
}

// Here the parser itself refuses, unlike the relative references above, which become a URL and
// fail only when requested.
TEST_F(URLSessionTest, TextThatIsNoURLMakesNoURL) {
    EXPECT_FALSE(foundation::URL::withString("not a url"));
    EXPECT_FALSE(foundation::URL::withString(""));
}

TEST_F(URLSessionTest, UntrustedCertificateIsRefused) {
    std::string error;
    // A second CA that did not sign the server's certificate. It shows that a readable CA file is
    // not enough; it must be the right one.
    auto otherAuthority = test_support::TestTLS::create(&error);
    ASSERT_NE(otherAuthority, nullptr) << error;
    struct Case {
        const char* name;
        std::optional<std::string> certificateFile;
    };
    const Case cases[] = {
        {"system CA bundle", std::nullopt},
        {"another CA", otherAuthority->caFile()},
    };
    for (const Case& c : cases) {
        // Set before the session is created and the request starts, so that both work with this
        // case's CA.
        if (c.certificateFile)
            ::setenv("SSL_CERT_FILE", c.certificateFile->c_str(), 1);
        else
            ::unsetenv("SSL_CERT_FILE");
        Probe probe;
        // The session is a temporary and its last reference here ends with this statement; the
        // running task keeps it alive until the completion.
        URLSession::sessionWithConfiguration(withTimeouts(5, 10))
            ->dataTaskWithURL(urlOf(server_->url("/hello")), probe.dataCompletion())
            ->resume();
        Call call = probe.wait();
        ASSERT_NE(call.error, nullptr) << c.name;
        EXPECT_EQ(call.error->code(), kURLErrorServerCertificateUntrusted)
            << call.error->localizedDescription();
        EXPECT_TRUE(call.error->localizedDescription().starts_with(
            "The certificate for this server is invalid. (curl: "))
            << call.error->localizedDescription();
    }
}

TEST_F(URLSessionTest, CancelEndsTaskOnceWithCancelledError) {
    auto session = URLSession::sessionWithConfiguration(withTimeouts(10, 30));
    struct Case {
        const char* name;
        bool resumeFirst;
    };
    for (const Case& c : {Case{"running", true}, Case{"never resumed", false}}) {
        Probe probe;
        auto task = session->dataTaskWithURL(urlOf(server_->url("/stall")), probe.dataCompletion());
        if (c.resumeFirst) {
            task->resume();
            // Gives the request time to reach the server, so that cancel() hits a transfer under
            // way. /stall stays silent for 4 s, so the task cannot finish first.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // A task that was never resumed must report its cancellation as well, or a caller waiting
        // for the completion would wait for ever.
        task->cancel();
        Call call = probe.wait();
        ASSERT_NE(call.error, nullptr) << c.name;
        EXPECT_EQ(call.error->code(), kURLErrorCancelled) << c.name;
        EXPECT_EQ(call.error->localizedDescription(), "cancelled") << c.name;
        // Both calls come after the end and must do nothing: no second completion and no restart.
        task->cancel();
        task->resume();
        drain(session->delegateQueue());
        // drain() covers a second call that is already queued; the pause leaves time for one that
        // another thread would still queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(probe.callCount(), 1u) << c.name;
        EXPECT_EQ(task->state(), URLSessionTaskState::Completed) << c.name;
    }
}

// cancel() follows resume() at once, so either side may win and both outcomes are accepted. Thirty
// tries vary the timing; what must hold each time is a single call with a result that fits it.
TEST_F(URLSessionTest, CancelRacingCompletionStillCallsOnce) {
    auto session = URLSession::sharedSession();
    std::vector<Probe> probes(30);
    for (Probe& probe : probes) {
        auto task = session->dataTaskWithURL(urlOf(server_->url("/hello")), probe.dataCompletion());
        task->resume();
        task->cancel();
    }
    for (Probe& probe : probes) {
        Call call = probe.wait();
        EXPECT_TRUE(call.error ? call.error->code() == kURLErrorCancelled
                               : text(call.data) == "Hello, world");
    }
    drain(session->delegateQueue());
    for (Probe& probe : probes)
        EXPECT_EQ(probe.callCount(), 1u);
}

TEST_F(URLSessionTest, InvalidationCancelsOrFinishesAndRefusesNewTasks) {
    auto cancelling = URLSession::sessionWithConfiguration(withTimeouts(10, 30));
    Probe running;
    Probe suspended;
    cancelling->dataTaskWithURL(urlOf(server_->url("/stall")), running.dataCompletion())->resume();
    // Created but never resumed, and held here so that the task still exists when the session is
    // invalidated.
    auto kept = cancelling->dataTaskWithURL(urlOf(server_->url("/hello")), suspended.dataCompletion());
    // Ends both kinds of task, the running one and the one that never started.
    cancelling->invalidateAndCancel();
    EXPECT_EQ(running.wait().error->code(), kURLErrorCancelled);
    EXPECT_EQ(suspended.wait().error->code(), kURLErrorCancelled);

    auto finishing = URLSession::sessionWithConfiguration(withTimeouts(10, 30));
    Probe slow;
    finishing->dataTaskWithURL(urlOf(server_->url("/slow")), slow.dataCompletion())->resume();
    // The request already running may finish and deliver its body, but from here on the session
    // takes no new work.
    finishing->finishTasksAndInvalidate();
    Probe late;
    // An invalidated session still hands out a task, and the refusal arrives through the
    // completion as a cancelled error, so callers need no separate check.
    finishing->dataTaskWithURL(urlOf(server_->url("/hello")), late.dataCompletion())->resume();
    EXPECT_EQ(late.wait().error->code(), kURLErrorCancelled);
    Call call = slow.wait();
    EXPECT_EQ(call.error, nullptr);
    EXPECT_EQ(text(call.data), "ok");
}

TEST_F(URLSessionTest, RunningTaskKeepsItsSessionAlive) {
    Probe probe;
    {
        // The block drops the test's only reference while /slow holds the request for 0.3 s, so
        // the body can arrive only if the running task holds on to its session.
        auto session =
            URLSession::sessionWithConfiguration(URLSessionConfiguration::defaultSessionConfiguration());
        session->dataTaskWithURL(urlOf(server_->url("/slow")), probe.dataCompletion())->resume();
    }
    EXPECT_EQ(text(probe.wait().data), "ok");
}

TEST_F(URLSessionTest, ConnectionsPerHostAreLimitedPerSession) {
    struct Case {
        const char* name;
        int sessions;
        std::int64_t limit;
        int expectedMostInside;
    };
    // Two requests run in each case. Two sessions with one connection each reach 2, which shows
    // that the limit belongs to the session and not to the whole process.
    const Case cases[] = {
        {"one session, one connection", 1, 1, 1},
        {"two sessions, one connection each", 2, 1, 2},
        {"one session, two connections", 1, 2, 2},
    };
    for (const Case& c : cases) {
        auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
        configuration.HTTPMaximumConnectionsPerHost = c.limit;
        std::vector<std::shared_ptr<URLSession>> sessions;
        for (int index = 0; index < c.sessions; ++index)
            sessions.push_back(URLSession::sessionWithConfiguration(configuration));
        // The counter is shared by the suite and never falls by itself, so the maximum of the case
        // before would otherwise remain.
        mostInside_ = 0;
        std::vector<Probe> probes(2);
        for (std::size_t index = 0; index < probes.size(); ++index) {
            // With one session both requests go to index 0; with two, they go to 0 and 1.
            auto& session = sessions[index % sessions.size()];
            session->dataTaskWithURL(urlOf(server_->url("/slow")), probes[index].dataCompletion())->resume();
        }
        for (Probe& probe : probes)
            EXPECT_EQ(text(probe.wait().data), "ok") << c.name;
        // An exact comparison: too many requests at once fail, and so does a session that leaves
        // an allowed connection unused.
        EXPECT_EQ(mostInside_.load(), c.expectedMostInside) << c.name;
    }
}

TEST_F(URLSessionTest, DownloadFileLivesUntilTheCompletionReturns) {
    auto session = URLSession::sharedSession();
    Probe probe;
    std::string seenContent;
    bool existedDuringCompletion = false;
    auto task = session->downloadTaskWithURL(
        urlOf(server_->url("/hello")), probe.downloadCompletion([&](const Call& call) {
            // In a lambda ASSERT leaves only the lambda, so the call is still recorded and the
            // test thread does not run into the watchdog.
            ASSERT_TRUE(call.location);
            existedDuringCompletion = std::filesystem::exists(call.location->path());
            std::ifstream file(call.location->path(), std::ios::binary);
            seenContent.assign(std::istreambuf_iterator<char>(file), {});
        }));
    task->resume();
    Call call = probe.wait();
    ASSERT_EQ(call.error, nullptr);
    ASSERT_TRUE(call.location);
    EXPECT_TRUE(call.location->isFileURL());
    EXPECT_TRUE(call.location->path().starts_with(*downloadFolder_ + "/"));
    EXPECT_EQ(call.response->statusCode(), 200);
    EXPECT_FALSE(call.onMainThread);
    // wait() may return while the completion is still running, and the file is removed only after
    // that, so the checks for its absence have to come after the drain.
    drain(session->delegateQueue());
    EXPECT_TRUE(existedDuringCompletion);
    EXPECT_EQ(seenContent, "Hello, world");
    EXPECT_FALSE(std::filesystem::exists(call.location->path()));
    EXPECT_TRUE(downloadFolderIsEmpty());
}

TEST_F(URLSessionTest, FailedOrCancelledDownloadLeavesNoFile) {
    auto session = URLSession::sessionWithConfiguration(withTimeouts(10, 30));
    Probe refused;
    bool folderEmptyInCompletion = false;
    session
        ->downloadTaskWithURL(urlOf("https://127.0.0.1:" + std::to_string(unusedLoopbackPort()) + "/"),
                              refused.downloadCompletion(
                                  [&](const Call&) { folderEmptyInCompletion = downloadFolderIsEmpty(); }))
        ->resume();
    Call call = refused.wait();
    EXPECT_EQ(call.error->code(), kURLErrorCannotConnectToHost);
    EXPECT_FALSE(call.location);
    // Looked up inside the completion: after a failure the folder must already be clear when the
    // caller hears of it.
    EXPECT_TRUE(folderEmptyInCompletion);

    Probe cancelled;
    auto task = session->downloadTaskWithURL(urlOf(server_->url("/stall-after-start")),
                                             cancelled.downloadCompletion());
    task->resume();
    // Long enough for the headers and the first five bytes to arrive, while the server's 4 s of
    // silence keep the download open.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(downloadFolderIsEmpty()) << "the download's file exists while it runs";
    task->cancel();
    EXPECT_EQ(cancelled.wait().error->code(), kURLErrorCancelled);
    // No drain before this check: a cancelled download must have removed its file by the time its
    // completion is called.
    EXPECT_TRUE(downloadFolderIsEmpty());
}

} // namespace
} // namespace net
