/*
 * Hands a composed message to the desktop's mail program and reports the outcome to the delegate.
 * The first appearance on screen starts it: the arguments are gathered at once, the program runs
 * and is waited for on a global queue, and the result returns to the main queue. Failures before
 * or at the start carry the spawn code, and those of a started program the handler code.
 */
#include "platform/ui/controllers/MailComposeViewController.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Subprocess.h"

#include <cstring>
#include <optional>

namespace ui {

namespace {

constexpr const char* kMailProgram = "xdg-email";
// The program, "--subject", the subject, "--body", the body; the recipients follow.
constexpr std::size_t kFirstRecipientArgument = 5;

// Expects a process that started but did not succeed. The wait error comes first, because without
// a completed wait there is no ending to describe; no exit status then means a signal.
std::string describeEnding(const foundation::ProcessOutcome& outcome) {
    if (outcome.waitError != 0)
        return std::string("could not be waited for: ") + std::strerror(outcome.waitError);
    if (outcome.exitStatus)
        return "ended with status " + std::to_string(*outcome.exitStatus);
    return "was stopped by signal " + std::to_string(outcome.terminatingSignal);
}

foundation::ErrorPtr mailError(std::int64_t code, std::string description) {
    return foundation::Error::make(kMailComposeErrorDomain, code, std::move(description));
}

struct HandOverResult {
    MailComposeResult result;
    foundation::ErrorPtr error;
};

/// Runs the mail program with `arguments` (argument vector, no shell) and waits for it.
HandOverResult handOver(std::vector<std::string> arguments) {
    // One bad recipient fails the whole hand-over before anything is started. The scan begins at
    // index 5, so a subject or body may be empty or start with a dash. With no recipients the loop
    // does nothing and the message goes on without any.
    for (std::size_t index = kFirstRecipientArgument; index < arguments.size(); ++index) {
        // A recipient starting with "-" would be read as an option of the mail program.
        if (arguments[index].empty() || arguments[index][0] == '-')
            return {MailComposeResult::Failed,
                    mailError(kMailComposeSpawnFailed, "\"" + arguments[index] + "\" is not a mail address")};
    }
    const std::optional<std::string> program = foundation::findExecutableOnPath(kMailProgram);
    if (!program)
        return {MailComposeResult::Failed,
                mailError(kMailComposeSpawnFailed, std::string(kMailProgram) + " is not on the PATH")};
    const foundation::ProcessOutcome outcome = foundation::runAndWait(*program, std::move(arguments));
    // Sent means that the mail program reported success, not that a message was delivered.
    if (outcome.succeeded())
        return {MailComposeResult::Sent, nullptr};
    // Has to come before describeEnding, which has no wording for a program that did not start.
    if (outcome.spawnError != 0)
        return {MailComposeResult::Failed,
                mailError(kMailComposeSpawnFailed, std::string(kMailProgram) + " could not be started: " +
                                                       std::strerror(outcome.spawnError))};
    return {MailComposeResult::Failed,
            mailError(kMailComposeHandlerFailed, std::string(kMailProgram) + " " + describeEnding(outcome))};
}

} // namespace

bool MailComposeViewController::canSendMail() {
    // Searches the PATH afresh on each call; handOver searches again, so a program removed in
    // between still yields an error.
    return foundation::findExecutableOnPath(kMailProgram).has_value();
}

MailComposeViewController::MailComposeViewController() = default;

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    messageBody_ = std::move(body);
    bodyIsHTML_ = isHTML;
}

std::vector<std::string> MailComposeViewController::mailArguments() const {
    // The order must agree with kFirstRecipientArgument: five fixed entries, then the recipients,
    // so two of them sit at indexes 5 and 6. An option added here must move that constant too.
    std::vector<std::string> arguments{kMailProgram, "--subject", subject_, "--body", messageBody_};
    arguments.insert(arguments.end(), toRecipients_.begin(), toRecipients_.end());
    return arguments;
}

void MailComposeViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // A view can appear again, for instance after something covering it closes; the exchange lets
    // only the first appearance send.
    if (std::exchange(handedOver_, true))
        return;
    // Waiting for the mail program must not keep a closed controller alive; if it has gone by
    // then, the result is dropped.
    std::weak_ptr<MailComposeViewController> weakSelf =
        std::static_pointer_cast<MailComposeViewController>(selfController());
    // The wait would block the interface on the main queue. The arguments are copied now, so later
    // changes to the controller do not reach this message.
    dispatch::globalQueue()->async([weakSelf, arguments = mailArguments()] {
        HandOverResult outcome = handOver(arguments);
        dispatch::mainQueue()->async([weakSelf, outcome] {
            auto controller = weakSelf.lock();
            if (!controller)
                return;
            if (auto delegate = controller->mailComposeDelegate())
                delegate->mailComposeControllerDidFinishWithResult(*controller, outcome.result,
                                                                   outcome.error);
        });
    });
}

} // namespace ui
