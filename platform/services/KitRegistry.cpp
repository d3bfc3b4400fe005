/*
 * Joins kit names with start functions and with settings taken from the information dictionary.
 * The constructor copies the settings into one map, registerKit() fills another with start
 * functions, and with() brings the two together. Registration has to come before with(), because
 * an unknown name is skipped and not remembered. The mutex guards the start functions and the
 * started names; the settings are written only during construction and are read without it.
 */
#include "platform/services/KitRegistry.h"

#include "platform/foundation/Bundle.h"
#include "platform/services/ABTestingClient.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/SocialClient.h"

#include <algorithm>

namespace services {

namespace {

const foundation::Dictionary* mapAt(const foundation::Dictionary& map, std::string_view key) {
    const foundation::Object* value = map.find(key);
    return value ? value->dictionary() : nullptr;
}

} // namespace

KitRegistry& KitRegistry::shared() {
    // The initializer runs once, so the built-in kits are registered before any caller gets the
    // reference. The registry is never deleted and stays usable during static destruction.
    static KitRegistry* registry = [] {
        auto* made = new KitRegistry(foundation::Bundle::mainBundle().infoDictionary());
        made->registerKit(CrashReporter::kKitName, [](const foundation::Dictionary&) {
            CrashReporter::shared().install(CrashReporter::defaultReportDirectory());
        });
        // Started with its token by the application itself.
        made->registerKit(ABTestingClient::kKitName, [](const foundation::Dictionary&) {});
        made->registerKit(SocialClient::kKitName, [](const foundation::Dictionary& kitInfo) {
            SocialClient::shared().startWithKitInfo(kitInfo);
        });
        return made;
    }();
    return *registry;
}

KitRegistry::KitRegistry(const foundation::Dictionary& infoDictionary) {
    const foundation::Dictionary* settings = mapAt(infoDictionary, "KitRegistry");
    if (!settings)
        return;
    if (const foundation::Object* key = settings->find("APIKey"); key && key->string())
        apiKey_ = *key->string();
    const foundation::Object* kits = settings->find("Kits");
    if (!kits || !kits->array())
        return;
    for (const foundation::Object& kit : *kits->array()) {
        // A malformed entry is skipped without losing the others. If a KitName repeats, the last
        // entry's settings win.
        const foundation::Dictionary* entry = kit.dictionary();
        const foundation::Object* name = entry ? entry->find("KitName") : nullptr;
        if (!name || !name->string())
            continue;
        const foundation::Dictionary* info = mapAt(*entry, "KitInfo");
        kitInfo_[*name->string()] = info ? *info : foundation::Dictionary();
    }
}

void KitRegistry::registerKit(const std::string& name, KitStart start) {
    std::lock_guard lock(mutex_);
    kits_[name] = std::move(start);
}

KitRegistry& KitRegistry::with(const std::vector<std::string>& kits) {
    for (const std::string& name : kits) {
        KitStart start;
        {
            std::lock_guard lock(mutex_);
            auto known = kits_.find(name);
            if (known == kits_.end() || std::find(started_.begin(), started_.end(), name) != started_.end())
                continue;
            // Recorded before the start runs, so a repeated name or a second thread cannot start
            // the kit twice. startedKits() may thus list a kit that is still starting.
            started_.push_back(name);
            start = known->second;
        }
        auto info = kitInfo_.find(name);
        // Called on a copy with the mutex released, so a start function may use the registry
        // without deadlocking.
        start(info == kitInfo_.end() ? foundation::Dictionary() : info->second);
    }
    return *this;
}

std::vector<std::string> KitRegistry::startedKits() const {
    std::lock_guard lock(mutex_);
    return started_;
}

} // namespace services
