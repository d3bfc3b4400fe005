/*
 * Creates shared, immutable errors: `make` puts the description into a user-info map and goes
 * through `withUserInfo`, and `localizedDescription` reads it back from there.
 */
#include "platform/foundation/Error.h"

namespace foundation {

Error::Error(std::string domain, std::int64_t code, Dictionary userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

ErrorPtr Error::make(std::string domain, std::int64_t code, std::string localizedDescription) {
    Dictionary userInfo;
    userInfo.set(kLocalizedDescriptionKey, Object(std::move(localizedDescription)));
    return withUserInfo(std::move(domain), code, std::move(userInfo));
}

ErrorPtr Error::withUserInfo(std::string domain, std::int64_t code, Dictionary userInfo) {
    // `std::make_shared` cannot reach the private constructor, hence the plain `new`.
    return ErrorPtr(new Error(std::move(domain), code, std::move(userInfo)));
}

std::string Error::localizedDescription() const {
    // An entry that is missing or not a text falls through to the generic sentence; domain "D"
    // with code 2 ends in "(D error 2.)".
    if (const Object* description = userInfo_.find(kLocalizedDescriptionKey);
        description && description->string())
        return *description->string();
    return "The operation couldn't be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

} // namespace foundation
