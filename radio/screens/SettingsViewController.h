#pragma once

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Switch.h"

#include <memory>

/// The user default that says whether a station starts playing by itself.
inline constexpr const char* kAutoPlayDefaultsKey = "AutoPlay";

/// One switch, auto-play, kept in the user defaults.
class SettingsViewController : public ui::ViewController {
public:
    SettingsViewController();

    /// The standard user defaults, taken when the screen is made.
    foundation::UserDefaults* defaults;
    std::weak_ptr<ui::Switch> autoPlaySwitch;

    /// Shows the stored state, when one is stored.
    void viewDidLoad() override;
    /// Stores the switch's state.
    void autoPlayChange(const foundation::RuntimeObjectPtr& sender);
    void goBack(const foundation::RuntimeObjectPtr& sender);
};
