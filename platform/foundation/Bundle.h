#pragma once

#include "platform/foundation/Object.h"

#include <mutex>
#include <optional>
#include <string>

namespace foundation {

/// The application's resource folder and its information dictionary (`Info.json`).
class Bundle {
public:
    /// The `resources` folder of the running program: an installed `../share/zemo-wave/resources` next to
    /// the executable's folder, else the nearest `resources` folder up from it, else the source tree's.
    static Bundle& mainBundle();

    explicit Bundle(std::string resourcePath);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& resourcePath() const { return resourcePath_; }
    /// The path of the file `name.type` (just `name` when `type` is empty) in the resource folder, if it
    /// exists. Names that could reach outside the folder ("/" or "..") find nothing.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;
    /// The map in `Info.json`; empty when the file is missing or unreadable.
    const Dictionary& infoDictionary() const;
    std::optional<Object> objectForInfoDictionaryKey(const std::string& key) const;

private:
    const std::string resourcePath_;
    mutable std::once_flag infoLoaded_;
    mutable Dictionary info_;
};

} // namespace foundation
