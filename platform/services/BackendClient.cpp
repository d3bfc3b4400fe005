/*
 * Keeps an installation record and app-opened events as local files in one datastore folder.
 * BackendClient loads the record once, on the first setApplicationId or currentInstallation, and
 * hands out the same Installation afterwards. Events are appended on the caller's thread under the
 * client's mutex, while Installation writes a JSON snapshot of itself on the client's serial save
 * queue. The datastore has to be enabled before that first load, because the record's path is
 * fixed there: enabled later, events are written but saves report false.
 */
#include "platform/services/BackendClient.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/Number.h"
#include "platform/services/LocalFiles.h"
#include "platform/services/PushPresenter.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace services {

namespace {

// Two digits a byte, high half first: 0xa7 gives digits[10] and digits[7], so "a7". Empty data
// gives an empty text.
std::string hexadecimal(const foundation::Data& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

std::string newInstallationId() {
    std::random_device random;
    foundation::Data bytes(16);
    // The cast keeps the low 8 bits of each draw; the 16 bytes become an identifier of 32 digits.
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return hexadecimal(bytes);
}

std::string jsonText(const foundation::Dictionary& map) {
    auto bytes =
        foundation::JSONSerialization::dataWithJSONObject(map, foundation::JSONWritingOptions::SortedKeys);
    // An empty text stands for a map that could not be serialized; saveInBackground relies on this
    // to skip the write.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A missing key and a value that is not text both read as empty, so callers have one case to
// handle.
std::string storedText(const foundation::Dictionary& map, std::string_view key) {
    const foundation::Object* value = map.find(key);
    const auto* text = value ? value->string() : nullptr;
    return text ? text->str() : std::string();
}

double secondsSince1970() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

std::shared_ptr<Installation> Installation::currentInstallation() {
    return BackendClient::shared().currentInstallation();
}

Installation::Installation(std::string path, dispatch::QueuePtr saveQueue, std::string installationId,
                           std::string deviceToken)
    : path_(std::move(path)), saveQueue_(std::move(saveQueue)), installationId_(std::move(installationId)),
      deviceToken_(std::move(deviceToken)) {}

std::string Installation::installationId() const {
    return installationId_;
}

std::string Installation::deviceToken() const {
    std::lock_guard lock(mutex_);
    return deviceToken_;
}

void Installation::setDeviceTokenFromData(const foundation::Data& token) {
    std::lock_guard lock(mutex_);
    deviceToken_ = hexadecimal(token);
}

void Installation::saveInBackground(std::function<void(bool saved)> completion) {
    std::string snapshot;
    {
        std::lock_guard lock(mutex_);
        // The text is made now, under the lock, so a token set after this call does not change
        // what this save writes.
        snapshot = jsonText({{"installationId", installationId_}, {"deviceToken", deviceToken_}});
    }
    // The task owns copies of all it needs and does not capture `this`, so it can still run after
    // the record is gone.
    saveQueue_->async([path = path_, snapshot = std::move(snapshot), completion = std::move(completion)] {
        // Without the local datastore there is nowhere to keep the record.
        bool saved = !path.empty() && !snapshot.empty() && writeFileAtomically(path, snapshot);
        if (completion)
            completion(saved);
    });
}

void Analytics::trackAppOpenedWithLaunchOptions(const std::optional<foundation::Dictionary>& options) {
    // The application layer's launch-options key; the services sit below it and cannot include it.
    bool fromPush = options && options->contains("UIApplicationLaunchOptionsRemoteNotificationKey");
    // Only the presence of the key counts; launch options that are absent give false.
    client_.recordEvent("AppOpened", fromPush);
}

void Analytics::trackAppOpenedWithRemoteNotificationPayload(const foundation::Dictionary& /*payload*/) {
    client_.recordEvent("AppOpened", true);
}

BackendClient& BackendClient::shared() {
    // Never deleted, so the reference stays valid for code that still runs while the process
    // exits.
    static BackendClient* client = new BackendClient(defaultDatastorePath());
    return *client;
}

std::string BackendClient::defaultDatastorePath() {
    return xdgDirectory("XDG_DATA_HOME", ".local/share", "backend");
}

BackendClient::BackendClient(std::string datastorePath)
    : datastorePath_(std::move(datastorePath)), saveQueue_(dispatch::makeSerialQueue("backend.save")) {}

void BackendClient::enableLocalDatastore() {
    std::lock_guard lock(mutex_);
    localDatastore_ = true;
}

bool BackendClient::isLocalDatastoreEnabled() const {
    std::lock_guard lock(mutex_);
    return localDatastore_;
}

void BackendClient::setApplicationId(const std::string& applicationId, const std::string& clientKey) {
    std::lock_guard lock(mutex_);
    applicationId_ = applicationId;
    clientKey_ = clientKey;
    // Called with mutex_ already held, as it requires; currentInstallation would lock the same
    // non-recursive mutex again and deadlock.
    loadedInstallation();
}

bool BackendClient::isConfigured() const {
    std::lock_guard lock(mutex_);
    return !applicationId_.empty();
}

std::shared_ptr<Installation> BackendClient::currentInstallation() {
    std::lock_guard lock(mutex_);
    return loadedInstallation();
}

std::shared_ptr<Installation> BackendClient::loadedInstallation() {
    if (installation_)
        return installation_;
    std::string path;
    foundation::Dictionary stored;
    // With the datastore off or its folder not creatable, the path stays empty, which
    // saveInBackground later reports as not saved.
    if (localDatastore_ && makeDirectories(datastorePath_)) {
        path = installationPath();
        std::string bytes;
        if (readFile(path, bytes)) {
            auto object = foundation::JSONSerialization::JSONObjectWithData(bytes);
            if (object && object->dictionary())
                stored = *object->dictionary();
        }
    }
    std::string installationId = storedText(stored, "installationId");
    // A new identifier is not written here. It reaches the file with the first successful
    // saveInBackground; until then each launch draws another.
    if (installationId.empty())
        installationId = newInstallationId();
    installation_ = std::make_shared<Installation>(path, saveQueue_, std::move(installationId),
                                                   storedText(stored, "deviceToken"));
    return installation_;
}

void BackendClient::recordEvent(const std::string& name, bool openedFromPush) {
    std::lock_guard lock(mutex_);
    // Without a datastore the event is dropped, not kept for later.
    if (!localDatastore_ || !makeDirectories(datastorePath_))
        return;
    foundation::Dictionary event{{"event", name},
                                 {"time", foundation::Number::withDouble(secondsSince1970())},
                                 {"openedFromPush", foundation::Number::withBool(openedFromPush)}};
    if (!appendLine(eventsPath(), jsonText(event)))
        std::fprintf(stderr, "backend: cannot record an event in %s\n", eventsPath().c_str());
}

void BackendClient::handlePush(const foundation::Dictionary& payload) {
    if (auto alert = pushAlertFromPayload(payload))
        presentPushAlert(*alert);
}

} // namespace services
