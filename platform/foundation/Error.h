#pragma once

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace foundation {

class Error;
/// Errors are shared and immutable.
using ErrorPtr = std::shared_ptr<const Error>;

/// The user-info key whose text is the error's localized description.
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";

/// A platform error: domain, code and a user-info map.
class Error {
public:
    /// An error whose user info holds just the description under kLocalizedDescriptionKey.
    static ErrorPtr make(std::string domain, std::int64_t code, std::string localizedDescription);
    static ErrorPtr withUserInfo(std::string domain, std::int64_t code, Dictionary userInfo);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const Dictionary& userInfo() const { return userInfo_; }
    /// The description from the user info, else a generic text naming domain and code.
    std::string localizedDescription() const;

private:
    Error(std::string domain, std::int64_t code, Dictionary userInfo);

    std::string domain_;
    std::int64_t code_;
    Dictionary userInfo_;
};

} // namespace foundation
