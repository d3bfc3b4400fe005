#pragma once

#include <cstdint>

namespace net {

/// The settings a session gives every task it makes; copied into the session when it is made.
struct URLSessionConfiguration {
    static URLSessionConfiguration defaultSessionConfiguration();

    /// Accepted for the callers' sake; a desktop has no separate cellular link.
    bool allowsCellularAccess = true;
    /// Seconds without receiving data (or without connecting) before a task fails with a time-out.
    double timeoutIntervalForRequest = 60;
    /// Seconds the whole transfer may take.
    double timeoutIntervalForResource = 7 * 24 * 60 * 60;
    /// Transfers of this session that may run at once to one scheme, host and port; further ones wait.
    std::int64_t HTTPMaximumConnectionsPerHost = 6;
};

} // namespace net
