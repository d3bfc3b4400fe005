#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace media_test {

/// A child started with posix_spawn (argument vector, no shell) in a process group of its own; the
/// whole group is killed when the object goes.
class SpawnedProcess {
public:
    /// stdin is /dev/null; stdout and stderr go to `logPath` (appended), or to /dev/null when empty.
    static std::optional<SpawnedProcess> start(const std::vector<std::string>& arguments,
                                               const std::string& logPath, std::string* error);
    /// stdout goes to the returned pipe instead (read with readLine).
    static std::optional<SpawnedProcess> startWithOutputPipe(const std::vector<std::string>& arguments,
                                                             std::string* error);

    SpawnedProcess(SpawnedProcess&& other) noexcept;
    SpawnedProcess& operator=(SpawnedProcess&& other) noexcept;
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;
    ~SpawnedProcess();

    pid_t pid() const { return pid_; }
    bool isRunning();
    /// One line of the output pipe without its newline; none on timeout or end of output.
    std::optional<std::string> readLine(double timeoutSeconds);
    /// SIGTERM to the group, SIGKILL after a grace period; reaps the child.
    void terminate();

private:
    SpawnedProcess(pid_t pid, int outputFd) : pid_(pid), outputFd_(outputFd) {}
    void reap();

    pid_t pid_ = -1;
    int outputFd_ = -1;
    std::string buffered_;
};

/// What a short command printed and how it ended.
struct CommandResult {
    int exitCode = -1; ///< -1 when it could not start, was killed or timed out
    std::string output;
};

/// Runs a command to its end (killed after `timeoutSeconds`) and captures its stdout.
CommandResult runCommand(const std::vector<std::string>& arguments, double timeoutSeconds);

/// The full path of an installed program (PATH, then /usr/sbin and /sbin); none when missing.
std::optional<std::string> findExecutable(const std::string& name);

/// A loopback TCP port that was free a moment ago.
int freeLoopbackPort();
/// True once something accepts connections on 127.0.0.1:port.
bool waitForLoopbackPort(int port, double timeoutSeconds);

} // namespace media_test
