/*
 * Checks how the registry reads its settings from an info dictionary and starts kits through
 * registered callbacks. A test parses JSON into the dictionary, registers a starter per kit name,
 * and calls with() to start them; the callbacks record what ran and with which settings. The last
 * two tests cover clients that kits start, which are shared objects and keep their state between
 * calls.
 */
#include "platform/services/KitRegistry.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/services/ABTestingClient.h"
#include "platform/services/SocialClient.h"

#include <gtest/gtest.h>

namespace {

// Text that does not parse, or whose top level is no dictionary, gives an empty dictionary.
foundation::Dictionary infoFrom(const std::string& json) {
    auto object = foundation::JSONSerialization::JSONObjectWithData(json);
    return object && object->dictionary() ? *object->dictionary() : foundation::Dictionary();
}

// The last two kit entries are malformed, one with a number as its name and one that is no
// dictionary; they must not disturb the two good ones.
const char* kInfo = R"({"KitRegistry": {"APIKey": "registry-key", "Kits": [
    {"KitName": "CrashReporter", "KitInfo": {}},
    {"KitName": "SocialNetwork", "KitInfo": {"consumerKey": "ck", "consumerSecret": "cs"}},
    {"KitName": 5}, "junk"]}})";

TEST(KitRegistryTest, StartsEachKnownKitOnceWithItsSettings) {
    services::KitRegistry registry(infoFrom(kInfo));
    EXPECT_TRUE(registry.hasAPIKey());
    std::vector<std::string> started;
    foundation::Dictionary socialInfo;
    registry.registerKit("CrashReporter",
                         [&](const foundation::Dictionary&) { started.push_back("CrashReporter"); });
    // This kit has no entry in the settings, so it still starts but receives an empty dictionary.
    registry.registerKit("ABTesting", [&](const foundation::Dictionary& info) {
        EXPECT_TRUE(info.empty());
        started.push_back("ABTesting");
    });
    registry.registerKit("SocialNetwork", [&](const foundation::Dictionary& info) {
        socialInfo = info;
        started.push_back("SocialNetwork");
    });

    // Start order follows the list given here and not the order of registration. "Unknown" has no
    // starter and is passed over, and the second call starts nothing because all three kits are
    // already running.
    registry.with({"ABTesting", "SocialNetwork", "Unknown", "CrashReporter"})
        .with({"CrashReporter", "ABTesting", "SocialNetwork"});

    EXPECT_EQ(started, (std::vector<std::string>{"ABTesting", "SocialNetwork", "CrashReporter"}));
    EXPECT_EQ(registry.startedKits(), started);
    EXPECT_EQ(socialInfo, (foundation::Dictionary{{"consumerKey", "ck"}, {"consumerSecret", "cs"}}));
}

TEST(KitRegistryTest, AMissingOrMalformedEntryMeansNoKeyAndEmptySettings) {
    // In turn: no entry, an entry that is no dictionary, and one whose key is a number and whose
    // kits are a dictionary where a list is expected.
    for (const char* info :
         {"{}", R"({"KitRegistry": 1})", R"({"KitRegistry": {"APIKey": 3, "Kits": {}}})"}) {
        services::KitRegistry registry(infoFrom(info));
        EXPECT_FALSE(registry.hasAPIKey()) << info;
        bool started = false;
        // `started` becomes true only if the starter ran and its settings were empty, so one flag
        // checks both.
        registry.registerKit("SocialNetwork",
                             [&](const foundation::Dictionary& kitInfo) { started = kitInfo.empty(); });
        registry.with({"SocialNetwork"});
        EXPECT_TRUE(started) << info;
    }
}

TEST(KitRegistryTest, SocialClientNeedsBothCredentials) {
    services::SocialClient& client = services::SocialClient::shared();
    // Each start replaces the earlier credentials. One key alone is not enough, and the final
    // start with no settings clears the pair set before it, which also leaves the shared client
    // without credentials for later tests.
    client.startWithKitInfo({{"consumerKey", "ck"}});
    EXPECT_FALSE(client.hasConsumerCredentials());
    client.startWithKitInfo({{"consumerKey", "ck"}, {"consumerSecret", "cs"}});
    EXPECT_TRUE(client.hasConsumerCredentials());
    client.startWithKitInfo({});
    EXPECT_FALSE(client.hasConsumerCredentials());
}

TEST(KitRegistryTest, ABTestingClientRecordsThatItStarted) {
    services::ABTestingClient& client = services::ABTestingClient::shared();
    client.startWithToken("token", std::nullopt);
    EXPECT_TRUE(client.isStarted());
}

} // namespace
