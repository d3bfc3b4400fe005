#pragma once

#include <optional>
#include <string>
#include <vector>

namespace foundation {

/// The full path of `program` as an executable regular file in one of the PATH folders, or none. Empty
/// PATH entries (the current folder) are skipped: a program is never taken from wherever the process
/// happens to be.
std::optional<std::string> findExecutableOnPath(const std::string& program);

/// Starts `path` with `arguments` (argv[0] first) without a shell and reaps it on a thread of its own, so
/// the caller never waits and no zombie is left. False when it could not be started.
bool spawnDetached(const std::string& path, std::vector<std::string> arguments);

/// How a program run by runAndWait ended.
struct ProcessOutcome {
    /// The errno of starting or waiting for it; 0 when it ran and was reaped.
    int spawnError = 0;
    int waitError = 0;
    /// Its exit status when it exited normally.
    std::optional<int> exitStatus;
    /// The signal that ended it, or 0.
    int terminatingSignal = 0;

    bool succeeded() const { return exitStatus == 0; }
};

/// Starts `path` like spawnDetached and waits for it.
ProcessOutcome runAndWait(const std::string& path, std::vector<std::string> arguments);

} // namespace foundation
