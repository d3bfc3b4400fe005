/*
 * Connects the application's service interface to the platform's shared clients. The adapter keeps
 * no state, so several instances would act on the same backend, kits and installation. Callers
 * receive it only as a ServiceClients pointer from makeServiceClients, which leaves the delegate
 * free of platform service types.
 */
#include "radio/app/ServiceClients.h"

#include "platform/services/ABTestingClient.h"
#include "platform/services/BackendClient.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/KitRegistry.h"
#include "platform/services/SocialClient.h"

namespace radio {

namespace {

class PlatformServiceClients final : public ServiceClients {
public:
    void startKits(const std::vector<std::string>& kits) override {
        services::KitRegistry::shared().with(kits);
    }
    void startABTesting(const std::string& token,
                        const std::optional<foundation::Dictionary>& options) override {
        services::ABTestingClient::shared().startWithToken(token, options);
    }
    void enableBackendLocalDatastore() override { services::BackendClient::shared().enableLocalDatastore(); }
    void configureBackend(const std::string& applicationId, const std::string& clientKey) override {
        services::BackendClient::shared().setApplicationId(applicationId, clientKey);
    }
    void trackAppOpenedWithLaunchOptions(const std::optional<foundation::Dictionary>& options) override {
        services::BackendClient::shared().analytics().trackAppOpenedWithLaunchOptions(options);
    }
    void trackAppOpenedWithRemoteNotificationPayload(const foundation::Dictionary& payload) override {
        services::BackendClient::shared().analytics().trackAppOpenedWithRemoteNotificationPayload(payload);
    }
    void saveInstallationDeviceToken(const foundation::Data& token) override {
        // The token is set on the current installation before the save starts, so the save
        // includes it. The save runs in the background and its result is not looked at here.
        auto installation = services::Installation::currentInstallation();
        installation->setDeviceTokenFromData(token);
        installation->saveInBackground();
    }
    void handlePush(const foundation::Dictionary& payload) override {
        services::BackendClient::shared().handlePush(payload);
    }
};

// Kits are started by name, so a name that differs from the client's own must stop the build. The
// string_view makes the comparison one of characters rather than of pointers.
static_assert(std::string_view(kABTestingKit) == services::ABTestingClient::kKitName);
static_assert(std::string_view(kSocialNetworkKit) == services::SocialClient::kKitName);
static_assert(std::string_view(kCrashReporterKit) == services::CrashReporter::kKitName);

} // namespace

std::shared_ptr<ServiceClients> makeServiceClients() {
    return std::make_shared<PlatformServiceClients>();
}

} // namespace radio
