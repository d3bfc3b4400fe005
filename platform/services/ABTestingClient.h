#pragma once

#include "platform/foundation/Object.h"

#include <atomic>
#include <optional>
#include <string>

namespace services {

/// The A/B-testing client, a local layer: starting it is all the player does with it.
class ABTestingClient {
public:
    /// Its name in the kit registry and the information dictionary's kit list.
    static constexpr const char* kKitName = "ABTesting";

    static ABTestingClient& shared();

    /// Records that the client was started; the token is not kept.
    void startWithToken(const std::string& token, const std::optional<foundation::Dictionary>& options);
    bool isStarted() const { return started_.load(); }

private:
    std::atomic<bool> started_{false};
};

} // namespace services
