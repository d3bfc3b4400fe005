#include "platform/foundation/Subprocess.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace foundation {

namespace {

/// Starts the program; its pid, or the errno of the failure as a negative number.
pid_t spawn(const std::string& path, std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ); error != 0)
        return -error;
    return pid;
}

/// Its wait status, or the errno of waitpid as a negative number.
int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -errno;
    }
    return status;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> findExecutableOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty() || program.find('/') != std::string::npos)
        return std::nullopt;
    std::string_view directories = path;
    while (true) {
        auto colon = directories.find(':');
        std::string_view directory = directories.substr(0, colon);
        if (!directory.empty()) {
            std::string candidate = std::string(directory) + "/" + program;
            if (isExecutableFile(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        directories.remove_prefix(colon + 1);
    }
}

bool spawnDetached(const std::string& path, std::vector<std::string> arguments) {
    const pid_t pid = spawn(path, arguments);
    if (pid < 0)
        return false;
    std::thread([pid] { waitFor(pid); }).detach();
    return true;
}

ProcessOutcome runAndWait(const std::string& path, std::vector<std::string> arguments) {
    ProcessOutcome outcome;
    const pid_t pid = spawn(path, arguments);
    if (pid < 0) {
        outcome.spawnError = -pid;
        return outcome;
    }
    const int status = waitFor(pid);
    if (status < 0)
        outcome.waitError = -status;
    else if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.terminatingSignal = WTERMSIG(status);
    return outcome;
}

} // namespace foundation
