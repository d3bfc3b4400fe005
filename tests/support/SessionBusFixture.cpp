/*
 * Runs a private D-Bus daemon and points this process's environment at it. start() and restart()
 * both launch through spawnDaemon(), which reads the new address from the daemon's output; only
 * start() remembers the earlier environment, for the destructor to restore.
 */
#include "tests/support/SessionBusFixture.h"

#include <cstdlib>

namespace media_test {

std::optional<std::string> SessionBusFixture::missingProgram() {
    for (const char* program : {"dbus-daemon", "playerctl"}) {
        if (!findExecutable(program)) {
            return program;
        }
    }
    return std::nullopt;
}

SessionBusFixture::~SessionBusFixture() {
    daemon_.reset();
    if (started_) {
        if (previousAddress_) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }
}

bool SessionBusFixture::start(std::string* error) {
    if (!spawnDaemon(error)) {
        return false;
    }
    // Saved only once the daemon runs, so a failed start() leaves the environment untouched, and
    // the destructor too.
    if (const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        previousAddress_ = previous;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    started_ = true;
    return true;
}

// Needs a successful start() before it: that alone sets started_, without which the destructor
// would not restore the variable. previousAddress_ is left alone, as the variable now holds the
// fixture's own address.
bool SessionBusFixture::restart(std::string* error) {
    daemon_.reset();
    address_.clear();
    if (!spawnDaemon(error)) {
        return false;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    return true;
}

bool SessionBusFixture::spawnDaemon(std::string* error) {
    const auto daemon = findExecutable("dbus-daemon");
    if (!daemon) {
        *error = "dbus-daemon is not installed";
        return false;
    }
    daemon_ = SpawnedProcess::startWithOutputPipe(
        {*daemon, "--session", "--nofork", "--nosyslog", "--print-address"}, error);
    if (!daemon_) {
        return false;
    }
    // stderr shares the pipe: skip any warning printed before the address.
    for (int lines = 0; lines < 20 && address_.empty(); ++lines) {
        const auto line = daemon_->readLine(10);
        if (!line) {
            break;
        }
        // rfind with position 0 matches only at the start of the line, so a warning that mentions
        // "unix:" further in is not taken for the address.
        if (line->rfind("unix:", 0) == 0) {
            address_ = *line;
        }
    }
    if (address_.empty()) {
        *error = "dbus-daemon printed no address";
        daemon_.reset();
        return false;
    }
    return true;
}

CommandResult SessionBusFixture::playerctl(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"playerctl", "-p", "zemo_wave"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    CommandResult result = runCommand(command, 10);
    while (!result.output.empty() && result.output.back() == '\n') {
        result.output.pop_back();
    }
    return result;
}

} // namespace media_test
