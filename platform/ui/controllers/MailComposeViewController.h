#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/controllers/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class MailComposeViewController;

enum class MailComposeResult : std::int64_t { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

inline constexpr const char* kMailComposeErrorDomain = "ZemoMailComposeErrorDomain";
/// Codes of kMailComposeErrorDomain.
enum MailComposeErrorCode : std::int64_t { kMailComposeSpawnFailed = 1, kMailComposeHandlerFailed = 2 };

/// Told how the mail ended; main thread.
class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeControllerDidFinishWithResult(MailComposeViewController& controller,
                                                          MailComposeResult result,
                                                          const foundation::ErrorPtr& error) = 0;
};

/// A mail to write: presented, it hands recipients, subject and body to the desktop's mail program
/// through `xdg-email` and then tells the delegate: Sent when the hand-over succeeded, Failed otherwise.
class MailComposeViewController : public ViewController {
public:
    /// True when `xdg-email` is an executable file in a folder of PATH.
    static bool canSendMail();

    MailComposeViewController();

    const std::vector<std::string>& toRecipients() const { return toRecipients_; }
    void setToRecipients(std::vector<std::string> recipients) { toRecipients_ = std::move(recipients); }
    const std::string& subject() const { return subject_; }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    const std::string& messageBody() const { return messageBody_; }
    bool isBodyHTML() const { return bodyIsHTML_; }
    void setMessageBody(std::string body, bool isHTML);

    /// Held weakly.
    std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const {
        return delegate_.lock();
    }
    void setMailComposeDelegate(const std::shared_ptr<MailComposeViewControllerDelegate>& delegate) {
        delegate_ = delegate;
    }

    /// The argument vector handed to the mail program: xdg-email --subject S --body B recipient...
    std::vector<std::string> mailArguments() const;

    /// Once shown, the mail is handed over off the main thread; the result comes back on the main queue.
    void viewDidAppear(bool animated) override;

private:
    std::vector<std::string> toRecipients_;
    std::string subject_;
    std::string messageBody_;
    bool bodyIsHTML_ = false;
    bool handedOver_ = false;
    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
};

} // namespace ui
