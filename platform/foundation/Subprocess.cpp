/*
 * Looks up programs in PATH and starts them as child processes with this process's environment.
 * Both ways of starting go through spawn and then waitFor, which collects the exit status; they
 * differ in whether the caller or a background thread does the waiting.
 */
#include "platform/foundation/Subprocess.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace foundation {

namespace {

// The argv pointers lead into the caller's strings, which must stay unchanged during the call. The
// list is passed on as it is, so its first element has to be the program's own name.
std::optional<pid_t> spawn(const std::string& path, std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    // A signal handled by this process can interrupt the wait, which is then started again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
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
        // Empty entries, as in "/bin::/usr/bin", are skipped, so they do not stand for the current
        // directory.
        if (!directory.empty()) {
            std::string candidate = std::string(directory) + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        directories.remove_prefix(colon + 1);
    }
}

bool spawnDetached(const std::string& path, std::vector<std::string> arguments) {
    std::optional<pid_t> pid = spawn(path, arguments);
    if (!pid)
        return false;
    // A child that has ended stays a zombie until it is waited for, so a detached thread does that
    // while the caller goes on.
    std::thread([pid = *pid] { waitFor(pid); }).detach();
    return true;
}

std::optional<int> runAndWait(const std::string& path, std::vector<std::string> arguments) {
    std::optional<pid_t> pid = spawn(path, arguments);
    if (!pid)
        return std::nullopt;
    int status = waitFor(*pid);
    // A child ended by a signal has no exit code, so it gives no value, just like a failed start.
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace foundation
