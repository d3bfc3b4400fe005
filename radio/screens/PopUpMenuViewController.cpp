/*
 * Fills a menu's version label from the bundle and closes the menu; both of its button actions end
 * in the same animated dismissal.
 */
#include "radio/screens/PopUpMenuViewController.h"

#include "platform/foundation/Bundle.h"

PopUpMenuViewController::PopUpMenuViewController() {
    setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
}

void PopUpMenuViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto version = foundation::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString");
    // A missing entry, or one without a string value, leaves the label's text as it was.
    if (!version || !version->string())
        return;
    if (auto label = versionLabel.lock())
        label->setText(*version->string());
}

void PopUpMenuViewController::closeButtonPressed(const foundation::RuntimeObjectPtr& /*sender*/) {
    dismissViewControllerAnimated(true);
}

void PopUpMenuViewController::btnChannels(const foundation::RuntimeObjectPtr& /*sender*/) {
    closeButtonPressed(nullptr);
}
