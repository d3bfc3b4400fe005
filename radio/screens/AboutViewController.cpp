/*
 * Handles the buttons of the about screen: mail to support, the website and going back. The mail
 * button shows either a composer or an error alert, depending on whether the device can send mail.
 * This screen is the delegate of both, and the composer's closing comes back to it.
 */
#include "radio/screens/AboutViewController.h"

#include "platform/foundation/URL.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertView.h"
#include "radio/app/Configuration.h"

void AboutViewController::emailButtonDidTouch(const foundation::RuntimeObjectPtr& /*sender*/) {
    auto composer = configureMailComposeViewController({std::string(Configuration::supportMailAddress)},
                                                       "Über die ZEMO Wave iOS App", "");
    if (canSendMail())
        presentViewController(composer, true);
    else
        showSendMailErrorAlert();
}

std::shared_ptr<ui::MailComposeViewController>
AboutViewController::configureMailComposeViewController(std::vector<std::string> recipients,
                                                        std::string subject, std::string messageBody) {
    auto composer = std::make_shared<ui::MailComposeViewController>();
    // shared_from_this needs this screen to be owned by a shared_ptr already, so neither this
    // method nor the alert below may be used from a constructor. The cast restores the type that
    // implements the delegate interface.
    composer->setMailComposeDelegate(std::static_pointer_cast<AboutViewController>(shared_from_this()));
    composer->setToRecipients(std::move(recipients));
    composer->setSubject(std::move(subject));
    // The false marks the body as plain text rather than HTML.
    composer->setMessageBody(std::move(messageBody), false);
    return composer;
}

bool AboutViewController::canSendMail() const {
    return ui::MailComposeViewController::canSendMail();
}

void AboutViewController::showSendMailErrorAlert() {
    auto alert =
        ui::AlertView::create("Email konnte nicht gesendet werden.",
                              "Bitte überprüfe deine Email-Konfiguration und versuche es erneut.",
                              std::static_pointer_cast<AboutViewController>(shared_from_this()), "OK");
    alert->show();
}

void AboutViewController::mailComposeControllerDidFinishWithResult(ui::MailComposeViewController& controller,
                                                                   ui::MailComposeResult /*result*/,
                                                                   const foundation::ErrorPtr& /*error*/) {
    // The composer does not close by itself; without this call it would stay on screen after
    // sending or cancelling.
    controller.dismissViewControllerAnimated(true);
}

void AboutViewController::websiteButtonDidTouch(const foundation::RuntimeObjectPtr& /*sender*/) {
    // An address that does not parse gives no URL, and the tap then does nothing.
    if (auto url = foundation::URL::withString(Configuration::productWebsiteURL))
        ui::Application::sharedApplication()->openURL(*url);
}

void AboutViewController::btnBack(const foundation::RuntimeObjectPtr& /*sender*/) {
    dismissViewControllerAnimated(true);
}
