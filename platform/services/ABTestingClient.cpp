/*
 * Keeps one process-wide client whose only state is an atomic flag, which starting sets and
 * nothing here clears.
 */
#include "platform/services/ABTestingClient.h"

namespace services {

ABTestingClient& ABTestingClient::shared() {
    static ABTestingClient* client = new ABTestingClient();
    return *client;
}

void ABTestingClient::startWithToken(const std::string& /*token*/,
                                     const std::optional<foundation::Dictionary>& /*options*/) {
    started_ = true;
}

} // namespace services
