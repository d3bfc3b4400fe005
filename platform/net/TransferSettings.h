#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace net {

/// What the network thread needs to run one task, fixed when the task is resumed.
struct TransferSettings {
    std::uint64_t sessionIdentifier = 0;
    bool downloadsToFile = false;
    double requestTimeout = 60;
    double resourceTimeout = 7 * 24 * 60 * 60;
    std::int64_t maximumConnectionsPerHost = 6;
    /// The CA bundle to trust instead of the system's (SSL_CERT_FILE).
    std::optional<std::string> certificateFile;
};

/// How a transfer ended: an error, or the response with the body (data task) or the temporary file holding
/// it (download task; removed once the completion has returned).
struct TransferOutcome {
    foundation::ErrorPtr error;
    std::shared_ptr<const HTTPURLResponse> response;
    foundation::Data body;
    std::string filePath;
};

} // namespace net
