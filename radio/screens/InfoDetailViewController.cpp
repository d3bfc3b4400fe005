/*
 * Fills one station's detail screen from currentStation, which must be set before viewDidLoad runs
 * because the texts and the logo are read just once, there. Labels are reached through weak
 * outlets, so an unconnected one is skipped. The logo download's task is kept in downloadTask,
 * which lets the destructor stop it when the screen goes away.
 */
#include "radio/screens/InfoDetailViewController.h"

#include "platform/foundation/URL.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "radio/screens/StationLogo.h"

InfoDetailViewController::~InfoDetailViewController() {
    if (downloadTask) {
        downloadTask->cancel();
        downloadTask = nullptr;
    }
}

void InfoDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setupStationText();
    setupStationLogo();
}

void InfoDetailViewController::urlLabelClick(const foundation::RuntimeObjectPtr& /*sender*/) {
    if (!currentStation)
        return;
    // An address that does not parse gives no URL, and the tap then does nothing.
    if (auto url = foundation::URL::withString(currentStation->stationUrl()))
        ui::Application::sharedApplication()->openURL(*url);
}

void InfoDetailViewController::setupStationText() {
    if (!currentStation)
        return;
    if (auto name = stationNameLabel.lock())
        name->setText(currentStation->stationName());
    if (auto description = stationDescLabel.lock())
        description->setText(currentStation->stationDesc());
    if (auto website = urlLabel.lock()) {
        // The title label is written directly, as the storyboard's button shows it.
        const bool hasWebsite = !currentStation->stationUrl().empty();
        // Without an address the button is disabled and its title emptied, so it cannot be tapped.
        website->setEnabled(hasWebsite);
        website->titleLabel()->setText(hasWebsite ? "Website" : "");
    }
    // An empty long description gets the default text instead of a blank text view.
    if (currentStation->stationLongDesc().empty()) {
        loadDefaultText();
    } else if (auto longDescription = stationLongDescTextView.lock()) {
        longDescription->setText(currentStation->stationLongDesc());
    }
}

void InfoDetailViewController::loadDefaultText() {
    if (auto longDescription = stationLongDescTextView.lock())
        longDescription->setText("ZEMO-Wave. Music on demmand.");
}

void InfoDetailViewController::setupStationLogo() {
    if (!currentStation)
        return;
    // The returned task must be stored here, or the destructor would have nothing to cancel.
    downloadTask = showStationLogo(stationImageView.lock(), currentStation->stationImageURL());
}

void InfoDetailViewController::okayButtonPressed(const foundation::RuntimeObjectPtr& /*sender*/) {
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
