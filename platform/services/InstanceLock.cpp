/*
 * Lets one process hold a file lock and answer raise requests from later launches over a Unix
 * socket. The winner of claim stores the callback, opens the socket and starts a thread that
 * serves one connection at a time; the loser connects, sends a request line and waits for the
 * answer line. The callback does not run on that thread but is queued to the main queue. The
 * destructor stops the thread first, then removes the socket, then gives up the lock.
 */
#include "platform/services/InstanceLock.h"

#include "platform/dispatch/Queue.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace services {
namespace {

constexpr const char* kRaiseRequest = "raise\n";
constexpr const char* kRaisedAnswer = "raised\n";
// A player that has just taken the lock opens its socket a moment later; a request waits that long.
constexpr auto kPatience = std::chrono::seconds(2);

bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero too: with Linux's 108-byte sun_path, 107 characters
    // fit and 108 are refused.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int connectTo(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendText(int fd, const char* text) {
    const std::size_t length = std::strlen(text);
    // MSG_NOSIGNAL turns a peer that has hung up into a failed send instead of a SIGPIPE that
    // could end the process.
    return ::send(fd, text, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
}

/// One line of at most a few bytes, waiting no longer than `milliseconds`; empty on silence or error.
std::string receiveLine(int fd, int milliseconds) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (line.size() < 16 && (line.empty() || line.back() != '\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        // The deadline covers the whole line, so a sender that trickles single bytes cannot
        // stretch the wait.
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) != 1) {
            return {};
        }
        char byte = 0;
        if (::recv(fd, &byte, 1, 0) != 1) {
            return {};
        }
        line.push_back(byte);
    }
    return line;
}

} // namespace

InstanceLock::InstanceLock(std::string folder) {
    if (!folder.empty()) {
        lockPath_ = folder + "/zemo-wave.lock";
        socketPath_ = folder + "/zemo-wave.socket";
    }
}

InstanceLock::~InstanceLock() {
    if (listener_.joinable()) {
        closing_ = true;
        // Wakes the blocked accept.
        ::shutdown(listenFd_, SHUT_RDWR);
        // Joined before the descriptor is closed, so the thread cannot call accept on a number
        // already reused for another file. A connection being served delays this.
        listener_.join();
    }
    // Must come before the lock is released: after that another launch could bind its own socket
    // at this path, and unlink would remove that one.
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) {
        // The lock file itself stays: removing it would let two launches lock two different files.
        ::close(lockFd_);
    }
}

std::string InstanceLock::runtimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder && folder[0] == '/' ? folder : "";
}

InstanceLock::Claim InstanceLock::claim(std::function<void()> raise) {
    if (lockPath_.empty()) {
        return Claim::Unavailable;
    }
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Claim::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before ::close, which may overwrite errno.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? askHolderToRaise() : Claim::Unavailable;
    }
    lockFd_ = fd;
    // Set before listen() starts the thread, which reads raise_ without a lock.
    raise_ = std::move(raise);
    // Without the socket this is still the one player; a later launch then only learns that it runs.
    listen();
    return Claim::Taken;
}

bool InstanceLock::listen() {
    sockaddr_un address;
    if (!socketAddress(socketPath_, address)) {
        return false;
    }
    // Whatever socket is there was left by an earlier holder of the lock.
    ::unlink(socketPath_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        return false;
    }
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        // The destructor takes -1 to mean there is no socket to close or unlink.
        listenFd_ = -1;
        return false;
    }
    listener_ = std::thread([this] { answerRequests(); });
    return true;
}

void InstanceLock::answerRequests() {
    while (true) {
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            answer(connection);
            ::close(connection);
        } else if (closing_ || (errno != EINTR && errno != ECONNABORTED)) {
            return;
        }
    }
}

void InstanceLock::answer(int connection) {
    if (receiveLine(connection, 1000) != kRaiseRequest) {
        return;
    }
    if (raise_) {
        dispatch::mainQueue()->async(raise_);
    }
    // Says that the request was accepted, not that the window is already in front.
    sendText(connection, kRaisedAnswer);
}

InstanceLock::Claim InstanceLock::askHolderToRaise() const {
    sockaddr_un address;
    if (!socketAddress(socketPath_, address)) {
        return Claim::HeldElsewhere;
    }
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int fd = connectTo(address);
    // A missing or refusing socket is tried again every 50 ms, so about 40 times in 2 seconds.
    // With the wait for the answer, the call can block for some 4 seconds.
    while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
        ::usleep(50'000);
        fd = connectTo(address);
    }
    if (fd < 0) {
        return Claim::HeldElsewhere;
    }
    const bool raised =
        sendText(fd, kRaiseRequest) &&
        receiveLine(fd, static_cast<int>(std::chrono::milliseconds(kPatience).count())) == kRaisedAnswer;
    ::close(fd);
    return raised ? Claim::Raised : Claim::HeldElsewhere;
}

} // namespace services
