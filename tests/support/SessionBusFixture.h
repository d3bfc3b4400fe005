#pragma once

#include "tests/support/SpawnedProcess.h"

#include <optional>
#include <string>
#include <vector>

namespace media_test {

/// A private `dbus-daemon --session`; while it runs, DBUS_SESSION_BUS_ADDRESS of this process names it.
class SessionBusFixture {
public:
    /// The first of dbus-daemon and playerctl that is not installed; none when both are.
    static std::optional<std::string> missingProgram();

    SessionBusFixture() = default;
    SessionBusFixture(const SessionBusFixture&) = delete;
    SessionBusFixture& operator=(const SessionBusFixture&) = delete;
    /// Stops the daemon and puts the previous address back.
    ~SessionBusFixture();

    bool start(std::string* error);
    /// Stops the daemon and starts another, whose address DBUS_SESSION_BUS_ADDRESS then names: a session
    /// bus that went away and came back.
    bool restart(std::string* error);
    const std::string& address() const { return address_; }

    /// `playerctl -p zemo_wave <arguments...>`: what it printed, trailing newline removed.
    static CommandResult playerctl(const std::vector<std::string>& arguments);

private:
    bool spawnDaemon(std::string* error);

    std::optional<SpawnedProcess> daemon_;
    std::string address_;
    std::optional<std::string> previousAddress_;
    bool started_ = false;
};

} // namespace media_test
