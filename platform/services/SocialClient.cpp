/*
 * Holds a consumer key and secret taken from a kit's settings and tells only whether both are
 * present.
 */
#include "platform/services/SocialClient.h"

namespace services {

namespace {

std::string textAt(const foundation::Dictionary& map, std::string_view key) {
    const foundation::Object* value = map.find(key);
    const auto* text = value ? value->string() : nullptr;
    return text ? text->str() : std::string();
}

} // namespace

SocialClient& SocialClient::shared() {
    static SocialClient* client = new SocialClient();
    return *client;
}

void SocialClient::startWithKitInfo(const foundation::Dictionary& kitInfo) {
    std::lock_guard lock(mutex_);
    // Both are replaced under one lock. A missing or non-text entry becomes empty, so starting
    // again without it clears the earlier value.
    consumerKey_ = textAt(kitInfo, "consumerKey");
    consumerSecret_ = textAt(kitInfo, "consumerSecret");
}

bool SocialClient::hasConsumerCredentials() const {
    std::lock_guard lock(mutex_);
    return !consumerKey_.empty() && !consumerSecret_.empty();
}

} // namespace services
