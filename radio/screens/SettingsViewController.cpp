/*
 * Keeps a switch and a stored boolean in step: loading copies the default into the switch, and the
 * change action writes the switch back.
 */
#include "radio/screens/SettingsViewController.h"

SettingsViewController::SettingsViewController()
    : defaults(&foundation::UserDefaults::standardUserDefaults()) {}

void SettingsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // boolForKey alone gives false for a missing value too, so this check keeps the switch's
    // initial state when nothing is stored.
    if (!defaults->objectForKey(kAutoPlayDefaultsKey))
        return;
    if (auto autoPlay = autoPlaySwitch.lock())
        autoPlay->setOn(defaults->boolForKey(kAutoPlayDefaultsKey), false);
}

void SettingsViewController::autoPlayChange(const foundation::RuntimeObjectPtr& /*sender*/) {
    if (auto autoPlay = autoPlaySwitch.lock())
        defaults->setBool(autoPlay->isOn(), kAutoPlayDefaultsKey);
}

void SettingsViewController::goBack(const foundation::RuntimeObjectPtr& /*sender*/) {
    dismissViewControllerAnimated(true);
}
