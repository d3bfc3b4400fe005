#pragma once

#include "tests/support/TestTLS.h"

#include <condition_variable>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

/// An HTTPS server on 127.0.0.1 at a free or a given port, with a throw-away CA of its own. Register the
/// routes, then start(); point SSL_CERT_FILE at caFile() so clients trust it.
class HttpsTestServer {
public:
    using Handler = httplib::Server::Handler;

    HttpsTestServer() = default;
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;
    ~HttpsTestServer();

    /// Routes: before start() only. `pattern` is a regular expression over the path.
    void get(const std::string& pattern, Handler handler);

    /// Makes the certificates, binds `port` (0: a free one) and serves on its own thread; false and *error
    /// when that fails.
    bool start(std::string* error = nullptr, int port = 0);
    /// Wakes handlers waiting in sleepUnlessStopping() and waits for the server thread. Idempotent.
    void stop();

    int port() const { return port_; }
    /// The CA certificate file (PEM) that signed the server's certificate; empty before start().
    std::string caFile() const { return tls_ ? tls_->caFile() : std::string(); }
    /// "https://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path) const;

    /// For handlers that stall on purpose: waits `seconds`, or less once stop() has begun. True when the
    /// whole time passed.
    bool sleepUnlessStopping(double seconds);

private:
    std::unique_ptr<TestTLS> tls_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopRequested_ = false;
    std::vector<std::pair<std::string, Handler>> routes_;
};

} // namespace test_support
