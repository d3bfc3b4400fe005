#pragma once

#include "platform/foundation/Object.h"

#include <optional>
#include <string>

namespace services {

/// The text a push payload asks to show: "aps" → "alert", a text or a map with "title" and "body".
struct PushAlert {
    std::string title;
    std::string body;
};
std::optional<PushAlert> pushAlertFromPayload(const foundation::Dictionary& payload);

/// Shows the alert as a desktop notification when there is a session bus and `notify-send`, else prints
/// one console line. Control characters of the payload never reach the terminal.
void presentPushAlert(const PushAlert& alert);

} // namespace services
