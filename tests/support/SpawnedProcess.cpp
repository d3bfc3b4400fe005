/*
 * Starts child programs without a shell, collects their output and ends them together with their
 * process group; it also finds programs and loopback ports. Both start functions and runCommand go
 * through spawn(), which makes the child the leader of a new group, so a signal to the negated pid
 * reaches the whole group. A SpawnedProcess owns its pid and the read end of its pipe, with -1
 * meaning none. Ending one goes through reap(), which kills the group before it waits for the
 * leader.
 */
#include "tests/support/SpawnedProcess.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace media_test {
namespace {

using Clock = std::chrono::steady_clock;

// Looks without reaping: a zombie leader keeps its process group id reserved.
bool hasExited(pid_t pid) {
    // Must start zeroed: with WNOHANG, waitid also returns 0 while the child still runs, and then
    // si_pid stays 0 and differs from pid.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Clamped at 0 because poll takes a negative timeout as waiting without limit.
int remainingMilliseconds(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The caller keeps ownership of outputFd and closes its own copy after the call, whether or not
// the start succeeded.
std::optional<pid_t> spawn(const std::vector<std::string>& arguments, int outputFd, std::string* error) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copies, so the child keeps descriptors 1 and 2 while the
    // O_CLOEXEC originals vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 means the child's own pid becomes its group id, which kill(-pid) relies on.
    // The empty mask stops the child from inheriting blocked signals; a blocked SIGTERM would make
    // terminate() wait out its full grace period.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);

    pid_t pid = -1;
    // The result is itself the error number, so the message is built from it and not from errno.
    const int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        if (error) {
            *error = "cannot start " + arguments[0] + ": " + std::strerror(result);
        }
        return std::nullopt;
    }
    return pid;
}

} // namespace

std::optional<SpawnedProcess> SpawnedProcess::start(const std::vector<std::string>& arguments,
                                                    const std::string& logPath, std::string* error) {
    const std::string target = logPath.empty() ? "/dev/null" : logPath;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) {
            *error = "cannot open " + target + ": " + std::strerror(errno);
        }
        return std::nullopt;
    }
    auto pid = spawn(arguments, fd, error);
    ::close(fd);
    if (!pid) {
        return std::nullopt;
    }
    return SpawnedProcess(*pid, -1);
}

std::optional<SpawnedProcess> SpawnedProcess::startWithOutputPipe(const std::vector<std::string>& arguments,
                                                                  std::string* error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error) {
            *error = std::string("pipe: ") + std::strerror(errno);
        }
        return std::nullopt;
    }
    // The parent must close its write end afterwards, or read would never report end of output
    // while that copy stayed open.
    auto pid = spawn(arguments, fds[1], error);
    ::close(fds[1]);
    if (!pid) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return SpawnedProcess(*pid, fds[0]);
}

SpawnedProcess::SpawnedProcess(SpawnedProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), outputFd_(std::exchange(other.outputFd_, -1)),
      buffered_(std::move(other.buffered_)) {}

// Ends the process held so far before taking over the other, so this can block for the grace
// period. Without the self check, an object assigned to itself would kill its own child.
SpawnedProcess& SpawnedProcess::operator=(SpawnedProcess&& other) noexcept {
    if (this != &other) {
        terminate();
        pid_ = std::exchange(other.pid_, -1);
        outputFd_ = std::exchange(other.outputFd_, -1);
        buffered_ = std::move(other.buffered_);
    }
    return *this;
}

SpawnedProcess::~SpawnedProcess() {
    terminate();
}

// Not a plain query: the first call after the leader has exited also kills what is left of its
// group and reaps it. The pipe stays open, so remaining output can still be read.
bool SpawnedProcess::isRunning() {
    if (pid_ <= 0) {
        return false;
    }
    if (!hasExited(pid_)) {
        return true;
    }
    reap();
    return false;
}

// The deadline covers the whole call, not each read. If "a\nb" arrives in one chunk, this returns
// "a" and keeps "b" in buffered_ for the next call. Text without a closing newline is not returned
// at end of output.
std::optional<std::string> SpawnedProcess::readLine(double timeoutSeconds) {
    const auto deadline = deadlineAfter(timeoutSeconds);
    while (true) {
        if (const auto newline = buffered_.find('\n'); newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        if (outputFd_ < 0) {
            return std::nullopt;
        }
        pollfd descriptor{outputFd_, POLLIN, 0};
        if (::poll(&descriptor, 1, remainingMilliseconds(deadline)) <= 0) {
            return std::nullopt;
        }
        char chunk[512];
        const ssize_t count = ::read(outputFd_, chunk, sizeof chunk);
        if (count <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<std::size_t>(count));
    }
}

void SpawnedProcess::terminate() {
    if (outputFd_ >= 0) {
        ::close(outputFd_);
        outputFd_ = -1;
    }
    if (pid_ <= 0) {
        return;
    }
    ::kill(-pid_, SIGTERM);
    // Only the leader is watched here, and the wait ends early once it exits. Group members that
    // outlive it get SIGKILL in reap().
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!hasExited(pid_) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reap();
}

void SpawnedProcess::reap() {
    // The leader is not reaped before its group is killed, so the group id cannot have been reused.
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

// stderr is captured together with stdout, since spawn() sends both to the same descriptor.
CommandResult runCommand(const std::vector<std::string>& arguments, double timeoutSeconds) {
    CommandResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return result;
    }
    auto pid = spawn(arguments, fds[1], nullptr);
    ::close(fds[1]);
    if (!pid) {
        ::close(fds[0]);
        return result;
    }
    const auto deadline = deadlineAfter(timeoutSeconds);
    bool timedOut = false;
    while (true) {
        pollfd descriptor{fds[0], POLLIN, 0};
        const int ready = ::poll(&descriptor, 1, remainingMilliseconds(deadline));
        if (ready <= 0) {
            // Zero from poll means the deadline passed. A wait interrupted by a signal is repeated
            // with only the time that remains.
            timedOut = ready == 0;
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        char chunk[512];
        const ssize_t count = ::read(fds[0], chunk, sizeof chunk);
        if (count <= 0) {
            break;
        }
        result.output.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(fds[0]);
    // The kill has to come before waitpid, which would otherwise block on a child that is still
    // running. Output read so far is kept, while exitCode stays -1.
    if (timedOut) {
        ::kill(-*pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(*pid, &status, 0);
    if (!timedOut && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

std::optional<std::string> findExecutable(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin";
    std::size_t start = 0;
    // With PATH unset the string begins with a colon, giving an empty first folder that is
    // skipped. For the last folder find returns npos, end becomes path.size(), and start then
    // passes the size and ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads the choice back into
    // address. The result stays -1 if either call fails.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool waitForLoopbackPort(int port, double timeoutSeconds) {
    const auto deadline = deadlineAfter(timeoutSeconds);
    while (Clock::now() < deadline) {
        // Each attempt uses a fresh socket, since one whose connect failed cannot be portably
        // reused.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (connected) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace media_test
