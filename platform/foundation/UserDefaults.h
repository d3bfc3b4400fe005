#pragma once

#include "platform/foundation/Object.h"

#include <mutex>
#include <optional>
#include <string>

namespace foundation {

/// The user's settings: a map of values kept in a JSON file and written atomically on every change.
class UserDefaults {
public:
    /// Backed by `$XDG_CONFIG_HOME/zemo-wave/defaults.json` (else `$HOME/.config/...`).
    static UserDefaults& standardUserDefaults();

    /// Backed by the file at `path`, read on first use.
    explicit UserDefaults(std::string path);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    /// False when missing; numbers are true when non-zero, texts when they read as yes, true or non-zero.
    bool boolForKey(const std::string& key);
    void setBool(bool value, const std::string& key);
    std::optional<Object> objectForKey(const std::string& key);
    /// A null object removes the key. A value JSON cannot hold is refused with a message on stderr.
    void setObject(Object value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    /// Writes any change a failed write left behind; true when the file holds every value.
    bool synchronize();

    const std::string& path() const { return path_; }

private:
    void loadIfNeeded();
    void store(const std::string& key, std::optional<Object> value);
    bool write(const Data& bytes);

    const std::string path_;
    std::mutex mutex_;
    bool loaded_ = false;
    bool unsaved_ = false;
    Dictionary values_;
};

} // namespace foundation
