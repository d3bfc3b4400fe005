#pragma once

#include <optional>
#include <string>
#include <vector>

namespace foundation {

/// The full path of `program` in one of the PATH folders, or none.
std::optional<std::string> findExecutableOnPath(const std::string& program);

/// Starts `path` with `arguments` (argv[0] first) without a shell and reaps it on a thread of its own, so
/// the caller never waits and no zombie is left. False when it could not be started.
bool spawnDetached(const std::string& path, std::vector<std::string> arguments);

/// Starts `path` like spawnDetached and waits for it; its exit status, or none when it could not be started
/// or did not exit normally.
std::optional<int> runAndWait(const std::string& path, std::vector<std::string> arguments);

} // namespace foundation
