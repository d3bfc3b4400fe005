#pragma once

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace services {

class BackendClient;

/// The backend's record of this installation: its identifier and the device's push token.
class Installation {
public:
    /// The shared client's record; blocks until its stored state is loaded.
    static std::shared_ptr<Installation> currentInstallation();

    std::string installationId() const;
    /// Lowercase hexadecimal; empty until a token was set.
    std::string deviceToken() const;
    void setDeviceTokenFromData(const foundation::Data& token);
    /// Writes the record (atomically) on the client's save queue; `completion`, if any, gets whether it was
    /// written, on that queue. Saves land in the order they were asked for.
    void saveInBackground(std::function<void(bool saved)> completion = {});

    Installation(std::string path, dispatch::QueuePtr saveQueue, std::string installationId,
                 std::string deviceToken);

private:
    const std::string path_;
    const dispatch::QueuePtr saveQueue_;
    mutable std::mutex mutex_;
    const std::string installationId_;
    std::string deviceToken_;
};

/// The backend's usage analytics: app-opened events recorded in the local datastore.
class Analytics {
public:
    explicit Analytics(BackendClient& client) : client_(client) {}

    /// Launch options that carry a push payload count as an opening from that push.
    void trackAppOpenedWithLaunchOptions(const std::optional<foundation::Dictionary>& options);
    void trackAppOpenedWithRemoteNotificationPayload(const foundation::Dictionary& payload);

private:
    BackendClient& client_;
};

/// The push-and-analytics backend client, a local layer: with its local datastore on, it keeps the
/// installation record and the analytics events in a folder of its own. There is no remote service.
class BackendClient {
public:
    /// Datastore under `$XDG_DATA_HOME/zemo-wave/backend` (else `~/.local/share/...`).
    static BackendClient& shared();
    static std::string defaultDatastorePath();

    explicit BackendClient(std::string datastorePath);
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    void enableLocalDatastore();
    bool isLocalDatastoreEnabled() const;
    /// Configures the client and loads the datastore, returning once it is loaded. The key stays in memory.
    void setApplicationId(const std::string& applicationId, const std::string& clientKey);
    bool isConfigured() const;

    Analytics& analytics() { return analytics_; }
    /// Blocks until the stored state is loaded.
    std::shared_ptr<Installation> currentInstallation();

    /// Presents a received push's alert: a desktop notification (`notify-send`) when there is a session bus
    /// and the tool is installed, else a console line. Badge and sound have nothing to show here.
    void handlePush(const foundation::Dictionary& payload);

    const std::string& datastorePath() const { return datastorePath_; }
    std::string eventsPath() const { return datastorePath_ + "/events.jsonl"; }
    std::string installationPath() const { return datastorePath_ + "/installation.json"; }

private:
    friend class Analytics;

    void recordEvent(const std::string& name, bool openedFromPush);
    std::shared_ptr<Installation> loadedInstallation(); // needs mutex_

    const std::string datastorePath_;
    const dispatch::QueuePtr saveQueue_;
    Analytics analytics_{*this};
    mutable std::mutex mutex_;
    bool localDatastore_ = false;
    std::string applicationId_;
    std::string clientKey_;
    std::shared_ptr<Installation> installation_;
};

} // namespace services
