#pragma once

#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/MailComposeViewController.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

/// Writes a mail to the product's support address and opens the product's website.
/// It is the delegate of its mail-failure alert but answers none of the alert's calls.
class AboutViewController : public ui::ViewController,
                            public ui::MailComposeViewControllerDelegate,
                            public ui::AlertViewDelegate {
public:
    AboutViewController() = default;

    void emailButtonDidTouch(const foundation::RuntimeObjectPtr& sender);
    void websiteButtonDidTouch(const foundation::RuntimeObjectPtr& sender);
    void btnBack(const foundation::RuntimeObjectPtr& sender);

    /// A new composer with this screen as its delegate, the recipients, the subject and a plain body.
    std::shared_ptr<ui::MailComposeViewController>
    configureMailComposeViewController(std::vector<std::string> recipients, std::string subject,
                                       std::string messageBody);
    bool canSendMail() const;
    void showSendMailErrorAlert();
    /// Closes the composer whatever the outcome.
    void mailComposeControllerDidFinishWithResult(ui::MailComposeViewController& controller,
                                                  ui::MailComposeResult result,
                                                  const foundation::ErrorPtr& error) override;
};
