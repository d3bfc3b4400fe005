/*
 * Turns a push payload into a title and body and shows them through notify-send, or as a line on
 * standard output. pushAlertFromPayload gives nothing when there is no text to show;
 * presentPushAlert prints only if the session bus or the tool is missing or the tool cannot be
 * started.
 */
#include "platform/services/PushPresenter.h"

#include "platform/foundation/Subprocess.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace services {

namespace {

const foundation::Text* textAt(const foundation::Dictionary& map, std::string_view key) {
    const foundation::Object* value = map.find(key);
    return value ? value->string() : nullptr;
}

bool hasSessionBus() {
    // A non-empty address is accepted without a check; only without one is the socket "bus" in the
    // runtime folder looked for.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && address[0])
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !runtime[0])
        return false;
    struct stat info {};
    std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string withoutControlCharacters(std::string text) {
    for (char& c : text) {
        // Unsigned, because with a signed char the bytes of UTF-8 text from 0x80 up would be
        // negative and be blanked too.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            c = ' ';
    }
    return text;
}

} // namespace

std::optional<PushAlert> pushAlertFromPayload(const foundation::Dictionary& payload) {
    const foundation::Object* aps = payload.find("aps");
    const foundation::Dictionary* apsMap = aps ? aps->dictionary() : nullptr;
    const foundation::Object* alert = apsMap ? apsMap->find("alert") : nullptr;
    if (!alert)
        return std::nullopt;
    if (const auto* text = alert->string(); text && !text->empty())
        return PushAlert{"", *text};
    if (const foundation::Dictionary* parts = alert->dictionary()) {
        const auto* title = textAt(*parts, "title");
        const auto* body = textAt(*parts, "body");
        // One non-empty part is enough: a map with only the title "New" gives {"New", ""}.
        if ((title && !title->empty()) || (body && !body->empty()))
            return PushAlert{title ? *title : "", body ? *body : ""};
    }
    return std::nullopt;
}

void presentPushAlert(const PushAlert& alert) {
    std::string title = alert.title.empty() ? "ZEMO Wave" : alert.title;
    if (hasSessionBus()) {
        if (auto notifySend = foundation::findExecutableOnPath("notify-send")) {
            // "--" ends the options, so a payload text starting with "-" is shown, not obeyed.
            if (foundation::spawnDetached(*notifySend,
                                          {"notify-send", "--app-name=ZEMO Wave", "--", title, alert.body}))
                return;
        }
    }
    // Uses the payload's own title, without the fallback: "New" and "Song" print as "New: Song",
    // an empty title prints just the body.
    std::string line = alert.title.empty() ? alert.body : alert.title + ": " + alert.body;
    std::printf("Push notification: %s\n", withoutControlCharacters(line).c_str());
    std::fflush(stdout);
}

} // namespace services
