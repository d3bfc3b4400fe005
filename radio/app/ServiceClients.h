#pragma once

#include "platform/foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace radio {

/// The service clients the application delegate talks to, one operation per call it makes. The real ones
/// come from makeServiceClients(); tests put a recording fake in their place.
class ServiceClients {
public:
    virtual ~ServiceClients() = default;

    /// The SDK-kit registry: start these kits (by kit name).
    virtual void startKits(const std::vector<std::string>& kits) = 0;
    virtual void startABTesting(const std::string& token,
                                const std::optional<foundation::Dictionary>& options) = 0;
    virtual void enableBackendLocalDatastore() = 0;
    virtual void configureBackend(const std::string& applicationId, const std::string& clientKey) = 0;
    virtual void trackAppOpenedWithLaunchOptions(const std::optional<foundation::Dictionary>& options) = 0;
    virtual void trackAppOpenedWithRemoteNotificationPayload(const foundation::Dictionary& payload) = 0;
    /// The current installation record takes the device token and saves itself in the background.
    virtual void saveInstallationDeviceToken(const foundation::Data& token) = 0;
    virtual void handlePush(const foundation::Dictionary& payload) = 0;
};

/// The kit names handed to the registry.
inline constexpr const char* kABTestingKit = "ABTesting";
inline constexpr const char* kSocialNetworkKit = "SocialNetwork";
inline constexpr const char* kCrashReporterKit = "CrashReporter";

/// The platform's service clients (platform/services).
std::shared_ptr<ServiceClients> makeServiceClients();

} // namespace radio
