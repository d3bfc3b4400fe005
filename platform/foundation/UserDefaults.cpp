/*
 * Keeps a map of settings in memory and mirrors it to a JSON file. The first read or change loads
 * the file; each real change then serialises the whole map and replaces the file. One mutex guards
 * the map and both flags, and the private helpers that load and write expect the caller to hold
 * it. A failed write leaves the new value in memory and marks it unsaved, so that a later change
 * or synchronize can write it.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/JSONSerialization.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

std::string configHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, so a stray setting cannot scatter files in the working folder.
    if (xdg && xdg[0] == '/') {
        return xdg;
    }
    // An unset or empty HOME falls back to the password database, and to /tmp when the user has no
    // entry there.
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config";
}

/// Texts read as true when they start (after blanks and a sign) with y, t or a non-zero digit.
bool boolFromText(const std::string& text) {
    std::size_t index = text.find_first_not_of(" \t\n\r");
    if (index == std::string::npos) {
        return false;
    }
    if (std::strchr("YyTt", text[index])) {
        return true;
    }
    // " -07" is true: the blank, sign and zero are skipped and 7 decides. "0.5" is false, because
    // a point follows the zero.
    if (text[index] == '+' || text[index] == '-') {
        ++index;
    }
    while (index < text.size() && text[index] == '0') {
        ++index;
    }
    return index < text.size() && text[index] >= '1' && text[index] <= '9';
}

// A single write may take only part of the bytes, so the loop goes on from where the last one
// stopped. A call interrupted by a signal is repeated; other failures end the loop.
bool writeAll(int fd, const Data& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += std::size_t(count);
    }
    return true;
}

void reportWriteFailure(const std::string& path, int error) {
    std::fprintf(stderr, "zemo-wave: cannot write settings file %s: %s\n", path.c_str(),
                 std::strerror(error));
}

} // namespace

// The environment is read on the first call only; later changes to it do not move the file.
UserDefaults& UserDefaults::standardUserDefaults() {
    // Never destroyed: settings may still be read or written from other threads while the process exits.
    static auto* defaults = new UserDefaults(configHome() + "/zemo-wave/defaults.json");
    return *defaults;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {}

void UserDefaults::loadIfNeeded() {
    if (loaded_) {
        return;
    }
    // Set before reading, so a missing or rejected file is tried and reported just once. In those
    // cases the map starts out empty.
    loaded_ = true;
    std::error_code missing;
    // A file whose status cannot be read also counts as missing, without a message.
    if (!std::filesystem::exists(path_, missing)) {
        return;
    }
    auto report = [this](const std::string& reason) {
        std::fprintf(stderr, "zemo-wave: ignoring unreadable settings file %s: %s\n", path_.c_str(),
                     reason.c_str());
    };
    // Cleared so that the report below cannot show an error left over from an earlier call.
    errno = 0;
    std::ifstream file(path_, std::ios::binary);
    Data bytes;
    if (file) {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!file && !file.eof()) {
        report(errno ? std::strerror(errno) : "cannot be read");
        return;
    }
    if (bytes.empty()) {
        report("the file is empty");
        return;
    }
    ErrorPtr error;
    auto object = JSONSerialization::JSONObjectWithData(bytes, 0, &error);
    if (!object) {
        report(error ? error->localizedDescription() : "not JSON");
        return;
    }
    if (!object->dictionary()) {
        report("the top level is not a map");
        return;
    }
    values_ = *object->dictionary();
}

// Takes no lock of its own: objectForKey locks the mutex, which is not recursive, and hands back a
// copy that stays valid after unlocking. Values that are neither number nor text read as false.
bool UserDefaults::boolForKey(const std::string& key) {
    auto value = objectForKey(key);
    if (!value) {
        return false;
    }
    if (auto number = value->number()) {
        return number->boolValue();
    }
    if (auto text = value->string()) {
        return boolFromText(*text);
    }
    return false;
}

void UserDefaults::setBool(bool value, const std::string& key) {
    setObject(Number::withBool(value), key);
}

std::optional<Object> UserDefaults::objectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (auto value = values_.find(key)) {
        return *value;
    }
    return std::nullopt;
}

void UserDefaults::setObject(Object value, const std::string& key) {
    if (value.isNull()) {
        store(key, std::nullopt);
    } else {
        store(key, std::move(value));
    }
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    store(key, std::nullopt);
}

// Both setting and removing end here; no value means remove.
void UserDefaults::store(const std::string& key, std::optional<Object> value) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    const Object* current = values_.find(key);
    // Setting an equal value or removing an absent key changes nothing, so the file is not
    // rewritten. This also means such a call does not retry an earlier failed write.
    if (value ? (current && *current == *value) : !current) {
        return;
    }
    // The change is made on a copy and serialised first, so a value JSON refuses leaves the
    // current settings as they were.
    Dictionary changed = values_;
    if (value) {
        changed.set(key, std::move(*value));
    } else {
        changed.remove(key);
    }
    ErrorPtr error;
    auto bytes = JSONSerialization::dataWithJSONObject(
        changed, JSONWritingOptions::PrettyPrinted | JSONWritingOptions::SortedKeys, &error);
    if (!bytes) {
        std::fprintf(stderr, "zemo-wave: not storing setting %s: %s\n", key.c_str(),
                     error ? error->localizedDescription().c_str() : "not a JSON value");
        return;
    }
    values_ = std::move(changed);
    // The whole map is written each time, so one success also saves whatever earlier failures left
    // behind.
    unsaved_ = !write(*bytes);
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // Only store can first set this flag, and it loads the file beforehand, so no load is needed
    // here.
    if (!unsaved_) {
        return true;
    }
    auto bytes = JSONSerialization::dataWithJSONObject(values_, JSONWritingOptions::PrettyPrinted |
                                                                    JSONWritingOptions::SortedKeys);
    unsaved_ = !bytes || !write(*bytes);
    return !unsaved_;
}

bool UserDefaults::write(const Data& bytes) {
    namespace fs = std::filesystem;
    fs::path target(path_);
    // A bare file name has no parent path; its folder is the working folder.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        reportWriteFailure(path_, error.value());
        return false;
    }
    // A temporary file in the same folder, flushed to disk before it replaces the old one, so a crash
    // leaves either the old or the new settings, never half of them.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X characters in place, so the string then holds the real name used for
    // renaming or deleting. The file it creates is accessible to its owner only.
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        reportWriteFailure(path_, errno);
        return false;
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno. A close error counts only if nothing
    // failed before it, so the first cause is the one reported.
    int failure = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && std::rename(temporary.c_str(), path_.c_str()) == 0) {
        // Flushing the folder makes the rename itself last through a crash. It is a best effort:
        // the new file is already in place, so a failure here does not change the result.
        int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0) {
            ::fsync(folderFd);
            ::close(folderFd);
        }
        return true;
    }
    // If the bytes were written, it was the rename that failed and errno still holds its reason.
    reportWriteFailure(path_, written ? errno : failure);
    ::unlink(temporary.c_str());
    return false;
}

} // namespace foundation
