/*
 * Serves registered routes over TLS on loopback from a thread of its own. start() makes the
 * certificates, binds the port, starts the thread and returns once the server is running; stop()
 * undoes this in an order that lets stalled handlers finish first.
 */
#include "tests/support/HttpsTestServer.h"

#include <chrono>
#include <sys/socket.h>

namespace test_support {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);

} // namespace

// Destroying a std::thread that is still joinable ends the process, so the thread is joined here
// at the latest.
HttpsTestServer::~HttpsTestServer() {
    stop();
}

// Just stores the route; start() hands the stored ones to the server.
void HttpsTestServer::get(const std::string& pattern, Handler handler) {
    routes_.emplace_back(pattern, std::move(handler));
}

bool HttpsTestServer::start(std::string* error, int port) {
    tls_ = TestTLS::create(error);
    if (!tls_)
        return false;
    server_ = std::make_unique<httplib::SSLServer>(tls_->serverCertificate(), tls_->serverKey());
    if (!server_->is_valid()) {
        if (error)
            *error = "the TLS server context is not valid";
        return false;
    }
    // The library's default shares a port with any listener of the same user (SO_REUSEPORT), which would
    // split a fixed port's requests between two test runs instead of refusing the second.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Idle kept-alive connections hold a server thread; a short wait keeps stop() quick.
    server_->set_keep_alive_timeout(1);
    for (auto& [pattern, handler] : routes_)
        server_->Get(pattern, handler);
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            if (error)
                *error = "cannot bind a loopback port";
            return false;
        }
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) {
            if (error)
                *error = "cannot bind 127.0.0.1:" + std::to_string(port) + ": another program holds the port";
            return false;
        }
        port_ = port;
    }
    // The thread holds a plain pointer, so `server_` must stay alive until stop() has joined it.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            if (error)
                *error = "the server did not start listening";
            // The thread already exists at this point and has to be joined on failure too.
            stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void HttpsTestServer::stop() {
    {
        // Setting the flag under the lock keeps a handler from missing the wake-up between its
        // check and its wait.
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    stopping_.notify_all();
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string HttpsTestServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool HttpsTestServer::sleepUnlessStopping(double seconds) {
    std::unique_lock lock(mutex_);
    // wait_for() returns the predicate's value, so a timeout gives false, and the negation reports
    // that the whole time passed.
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopRequested_; });
}

} // namespace test_support
