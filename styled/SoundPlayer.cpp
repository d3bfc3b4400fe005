#include "styled/SoundPlayer.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bundle.h"
#include "styled/SystemSoundService.h"

#include <iostream>
#include <mutex>
#include <unordered_map>

namespace styled {

namespace {

// By the file's location; entries live as long as the process. Made once, then used on the main thread.
std::unordered_map<std::string, SystemSoundID>& systemSoundCache() {
    static std::once_flag once;
    static std::unordered_map<std::string, SystemSoundID>* cache = nullptr;
    dispatch::once(once, [] { cache = new std::unordered_map<std::string, SystemSoundID>(); });
    return *cache;
}

} // namespace

void SoundPlayer::playSound(const std::string& name) {
    if (!enabled())
        return;
    std::optional<std::string> path = foundation::Bundle::mainBundle().pathForResource(name, "");
    if (!path) {
        std::cout << "Could not find sound file name `" << name << "`" << std::endl;
        return;
    }
    SystemSoundID& identifier = systemSoundCache()[*path];
    // A file that failed before is tried again.
    if (identifier == 0)
        identifier = SystemSoundService::shared().createSystemSoundID(*path);
    SystemSoundService::shared().playSystemSound(identifier);
}

void SoundPlayer::play(const foundation::RuntimeObjectPtr& /*sender*/) {
    if (const std::optional<std::string>& name = filename())
        playSound(*name);
}

} // namespace styled
