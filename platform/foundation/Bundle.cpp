/*
 * Locates the resource folder from the place of the running executable and resolves resource names
 * to files directly inside it. The main bundle does that search once, on first use. The info
 * dictionary goes through the same lookup, is parsed on first request and is then kept.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/JSONSerialization.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace foundation {

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& path) {
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string findResourceFolder() {
    std::error_code error;
    // On Linux this link names the running executable, so the search does not depend on the
    // working directory.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path folder = executable.parent_path();
        // The installed layout is tried first: an executable in /opt/x/bin looks in
        // /opt/x/share/zemo-wave/resources.
        if (fs::path installed = folder / ".." / "share" / "zemo-wave" / "resources";
            isDirectory(installed)) {
            return fs::weakly_canonical(installed, error).string();
        }
        // Otherwise the nearest ancestor wins: from /a/b the candidates are /a/b/resources,
        // /a/resources and /resources.
        for (fs::path parent = folder; !parent.empty(); parent = parent.parent_path()) {
            if (isDirectory(parent / "resources")) {
                return (parent / "resources").string();
            }
            // The parent of the root is the root itself, so the loop would not end without this.
            if (parent == parent.root_path()) {
                break;
            }
        }
    }
#ifdef ZEMO_SOURCE_RESOURCES
    return ZEMO_SOURCE_RESOURCES;
#else
    return "resources";
#endif
}

// Refuses ".." anywhere, so a name such as "a..b" is turned down as well.
bool isPlainName(const std::string& part) {
    return part.find('/') == std::string::npos && part.find("..") == std::string::npos &&
           part.find('\0') == std::string::npos;
}

} // namespace

Bundle& Bundle::mainBundle() {
    // Never destroyed: queues may still look resources up while the process exits.
    static auto* bundle = new Bundle(findResourceFolder());
    return *bundle;
}

Bundle::Bundle(std::string resourcePath) : resourcePath_(std::move(resourcePath)) {}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) const {
    if (name.empty() || !isPlainName(name) || !isPlainName(type)) {
        return std::nullopt;
    }
    // "Info" with type "json" gives "Info.json"; an empty type leaves the name as it is, without a
    // dot.
    fs::path path = fs::path(resourcePath_) / (type.empty() ? name : name + "." + type);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    return path.string();
}

const Dictionary& Bundle::infoDictionary() const {
    // Concurrent first callers wait for one load. A missing file leaves info_ unchanged and is not
    // looked for again.
    std::call_once(infoLoaded_, [this] {
        auto path = pathForResource("Info", "json");
        if (!path) {
            return;
        }
        std::ifstream file(*path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto object = JSONSerialization::JSONObjectWithData(text);
        if (object && object->dictionary()) {
            info_ = *object->dictionary();
        }
    });
    return info_;
}

std::optional<Object> Bundle::objectForInfoDictionaryKey(const std::string& key) const {
    if (auto value = infoDictionary().find(key)) {
        return *value;
    }
    return std::nullopt;
}

} // namespace foundation
