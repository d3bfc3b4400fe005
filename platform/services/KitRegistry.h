#pragma once

#include "platform/foundation/Object.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace services {

/// Starts service kits by name with their settings from the information dictionary's "KitRegistry" entry:
/// {"APIKey": ..., "Kits": [{"KitName": ..., "KitInfo": {...}}]}.
class KitRegistry {
public:
    using KitStart = std::function<void(const foundation::Dictionary& kitInfo)>;

    /// Reads the main bundle's information dictionary and knows the crash reporter, the A/B-testing client
    /// and the social-network client.
    static KitRegistry& shared();

    explicit KitRegistry(const foundation::Dictionary& infoDictionary);
    KitRegistry(const KitRegistry&) = delete;
    KitRegistry& operator=(const KitRegistry&) = delete;

    /// Makes a kit known by its name.
    void registerKit(const std::string& name, KitStart start);
    /// Starts each named kit that is known and not started yet, in the order given; unknown names are
    /// skipped. A kit the information dictionary does not list starts with empty settings.
    KitRegistry& with(const std::vector<std::string>& kits);

    std::vector<std::string> startedKits() const;
    bool hasAPIKey() const { return !apiKey_.empty(); }

private:
    std::string apiKey_;
    std::unordered_map<std::string, foundation::Dictionary> kitInfo_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, KitStart> kits_;
    std::vector<std::string> started_;
};

} // namespace services
