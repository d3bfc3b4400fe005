/*
 * Serves a short looped MP3 tone and a few fixed answers over plain loopback sockets. One thread
 * accepts connections and hands each to a worker thread, which reads the request, picks the answer
 * by path and closes the socket. mutex_ guards the listener, the connection list and the
 * generation counter that goAway() bumps to wake waiting workers. Call start() first, then
 * goAway() and comeBack() in turn; the destructor joins the workers.
 */
#include "tests/support/LoopbackStreamServer.h"

#include "tests/support/SpawnedProcess.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace media_test {
namespace {

// 128 kbit/s is 16000 bytes a second; it must match the bit rate given to ffmpeg in start(), or
// the stream runs faster or slower than real time.
constexpr std::size_t kBytesPerSecond = 128000 / 8;
// Sent at once when a stream opens: 65536 / 16000 is about 4.1 seconds of audio.
constexpr std::size_t kBurstBytes = 64 * 1024;
constexpr double kChunkSeconds = 0.1;

bool sendAll(int connection, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would end the whole test process. A send may take only part of the data, hence the loop.
        const ssize_t sent = ::send(connection, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool sendText(int connection, const std::string& text) {
    return sendAll(connection, text.data(), text.size());
}

std::string response(const std::string& status, const std::string& type, const std::string& body) {
    return "HTTP/1.0 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// The path of a GET request's first line; empty when none arrived.
std::string requestedPath(int connection) {
    std::string request;
    char buffer[2048];
    // A request can arrive in several pieces, so read on to the blank line that ends the headers,
    // or until 16 KB have come in.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16 * 1024) {
        const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0) {
            return {};
        }
        request.append(buffer, static_cast<std::size_t>(received));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method;
    std::string path;
    line >> method >> path;
    return path;
}

} // namespace

LoopbackStreamServer::~LoopbackStreamServer() {
    // Ends the accept thread first, so nothing adds to workers_ while the loop below joins them.
    goAway();
    for (auto& worker : workers_) {
        worker.join();
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool LoopbackStreamServer::start(std::string* error) {
    char pattern[] = "/tmp/zemo-stream-XXXXXX";
    if (!::mkdtemp(pattern)) {
        *error = "no temporary folder";
        return false;
    }
    // Kept before ffmpeg runs, so the destructor removes the folder even when start() fails later.
    folder_ = pattern;
    const std::string file = folder_ + "/tone.mp3";
    // No tags or header frame: the data can be sent round and round as one endless stream.
    const CommandResult made = runCommand({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                           "sine=frequency=440:duration=10", "-c:a", "libmp3lame", "-b:a",
                                           "128k", "-write_xing", "0", "-id3v2_version", "0", "-y", file},
                                          30);
    std::ifstream in(file, std::ios::binary);
    tone_.assign(std::istreambuf_iterator<char>(in), {});
    if (made.exitCode != 0 || tone_.empty()) {
        *error = "ffmpeg made no tone";
        return false;
    }
    // Port 0 lets the kernel choose a free port; listenOnPort() stores the chosen one.
    port_ = 0;
    return listenOnPort(error);
}

// Binds to port_ and writes the real port back, which is how comeBack() gets the same port again.
// The previous accept thread must have been joined by goAway(): assigning to a joinable
// std::thread ends the process.
bool LoopbackStreamServer::listenOnPort(std::string* error) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_.load()));
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        *error = "cannot listen on 127.0.0.1:" + std::to_string(port_.load());
        return false;
    }
    port_ = ntohs(address.sin_port);
    {
        std::lock_guard lock(mutex_);
        listener_ = listener;
    }
    acceptThread_ = std::thread([this, listener] { acceptLoop(listener); });
    return true;
}

void LoopbackStreamServer::acceptLoop(int listener) {
    while (true) {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        // goAway() may have run between accept and this lock. The connection would then be missing
        // from the list it shut down, so drop it here.
        if (listener_ != listener) {
            ::close(connection);
            return;
        }
        connections_.push_back(connection);
        workers_.emplace_back([this, connection] { serve(connection); });
    }
}

void LoopbackStreamServer::serve(int connection) {
    const std::string path = requestedPath(connection);
    if (path == kStreamPath) {
        ++openStreams_;
        serveStream(connection);
        --openStreams_;
    } else if (path == kPlaylistPath) {
        sendText(connection, response("200 OK", "audio/x-scpls",
                                      "[playlist]\nNumberOfEntries=1\nFile1=" + url(kStreamPath) +
                                          "\nTitle1=Loopback\nLength1=-1\nVersion=2\n"));
    } else if (path == kPagePath) {
        std::string page = "<!DOCTYPE html><html><head><title>Radio</title></head><body>";
        for (int i = 0; i < 200; ++i) {
            page += "<p>This station streams in the browser only.</p>";
        }
        sendText(connection, response("200 OK", "text/html; charset=utf-8", page + "</body></html>"));
    } else if (path == kSilentPath) {
        // Holds the connection open without a byte until goAway() wakes it or an hour has passed.
        waitUnlessClosing(3600);
    } else {
        sendText(connection, response("404 Not Found", "text/html", "<html><body>Not found</body></html>"));
    }
    // Closing and marking the entry -1 happen under one lock, so goAway() never shuts down a
    // descriptor number that the system has since given to something else.
    std::lock_guard lock(mutex_);
    for (auto& open : connections_) {
        if (open == connection) {
            ::shutdown(connection, SHUT_RDWR);
            ::close(connection);
            open = -1;
        }
    }
}

void LoopbackStreamServer::serveStream(int connection) {
    ++streamRequests_;
    if (!sendText(connection, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Loopback\r\n\r\n")) {
        return;
    }
    std::size_t offset = 0;
    // Sends count bytes from the tone, wrapping at its end. With a 160000-byte tone, offset 159000
    // and count 1600, it sends 1000 bytes, then 600 from the start, and leaves offset at 600.
    auto sendBytes = [&](std::size_t count) {
        while (count > 0) {
            const std::size_t piece = std::min(count, tone_.size() - offset);
            if (!sendAll(connection, tone_.data() + offset, piece)) {
                return false;
            }
            offset = (offset + piece) % tone_.size();
            count -= piece;
        }
        return true;
    };
    if (!sendBytes(kBurstBytes)) {
        return;
    }
    // 16000 * 0.1 gives 1600 bytes for each tenth of a second.
    const auto chunk = static_cast<std::size_t>(kBytesPerSecond * kChunkSeconds);
    while (waitUnlessClosing(kChunkSeconds)) {
        // While held, the loop keeps waiting and offset stands still, so the tone later goes on
        // where it stopped; the skipped chunks are not made up.
        if (!held_ && !sendBytes(chunk)) {
            return;
        }
    }
}

// True when the full time passed, false when goAway() ran during the wait. Comparing generations
// instead of a flag leaves nothing to reset in comeBack().
bool LoopbackStreamServer::waitUnlessClosing(double seconds) {
    std::unique_lock lock(mutex_);
    const std::uint64_t generation = generation_;
    return !closing_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return generation_ != generation; });
}

void LoopbackStreamServer::holdData(bool held) {
    held_ = held;
}

// Can be called repeatedly: the swap leaves listener_ at -1, so a second call closes nothing.
// Connections are only shut down here, which makes blocked reads and writes return; each worker
// closes its own. Workers may still be finishing when this returns.
void LoopbackStreamServer::goAway() {
    int listener = -1;
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        std::swap(listener, listener_);
        for (int& connection : connections_) {
            if (connection >= 0) {
                ::shutdown(connection, SHUT_RDWR);
            }
        }
    }
    closing_.notify_all();
    if (listener >= 0) {
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
    }
    // Joined without holding mutex_, because acceptLoop() may need that lock before it can return.
    if (acceptThread_.joinable()) {
        acceptThread_.join();
    }
}

bool LoopbackStreamServer::isListening() {
    std::lock_guard lock(mutex_);
    return listener_ >= 0;
}

bool LoopbackStreamServer::comeBack(std::string* error) {
    return listenOnPort(error);
}

std::string LoopbackStreamServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_.load()) + path;
}

} // namespace media_test
