#pragma once

#include "platform/foundation/Object.h"

#include <mutex>
#include <string>

namespace services {

/// The social-network client, a local layer: it keeps its consumer key and secret and nothing else.
class SocialClient {
public:
    /// Its name in the kit registry and the information dictionary's kit list.
    static constexpr const char* kKitName = "SocialNetwork";

    static SocialClient& shared();

    /// Takes "consumerKey" and "consumerSecret" from the kit's entry of the information dictionary.
    void startWithKitInfo(const foundation::Dictionary& kitInfo);
    /// True once both were given and are not empty; the values themselves are never handed out.
    bool hasConsumerCredentials() const;

private:
    mutable std::mutex mutex_;
    std::string consumerKey_;
    std::string consumerSecret_;
};

} // namespace services
