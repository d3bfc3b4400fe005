#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ui {

/// What a notification may do to get the user's attention; combined as a bitmask.
enum UserNotificationType : std::uint64_t {
    UserNotificationTypeNone = 0,
    UserNotificationTypeBadge = 1,
    UserNotificationTypeSound = 2,
    UserNotificationTypeAlert = 4,
};

/// The kinds of notification the application asks to present, and its action categories by identifier.
class UserNotificationSettings {
public:
    static UserNotificationSettings settingsForTypes(std::uint64_t types,
                                                     std::vector<std::string> categories = {}) {
        return UserNotificationSettings(types, std::move(categories));
    }

    std::uint64_t types() const { return types_; }
    const std::vector<std::string>& categories() const { return categories_; }

    bool operator==(const UserNotificationSettings&) const = default;

private:
    UserNotificationSettings(std::uint64_t types, std::vector<std::string> categories)
        : types_(types), categories_(std::move(categories)) {}

    std::uint64_t types_;
    std::vector<std::string> categories_;
};

} // namespace ui
