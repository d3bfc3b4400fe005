/*
 * Hands a mail to the desktop's mail program and reports the outcome to the delegate. The first
 * appearance of the controller builds the argument vector on the calling thread, then a global
 * queue runs handOver, which checks the recipients, finds the program, starts it and blocks until
 * it ends. The result travels back through the main queue. Subject, recipients and body must
 * therefore be set before the controller appears.
 */
#include "platform/ui/MailComposeViewController.h"

#include "platform/dispatch/Queue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ui {

namespace {

constexpr const char* kMailProgram = "xdg-email";
// The program, "--subject", the subject, "--body", the body; the recipients follow.
constexpr std::size_t kFirstRecipientArgument = 5;

/// The mail program in the first PATH folder that has it as an executable file. Empty PATH entries
/// (the current folder) are skipped: a mail program is never taken from wherever the process happens to be.
std::optional<std::string> findMailProgram() {
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    std::string folders(path);
    std::size_t start = 0;
    // The `<=` keeps the last entry in the search. "/usr/bin:/bin" has 13 characters: the first
    // pass takes 0 to 8, the second starts at 9, finds no colon and ends at 13, and start 14 stops
    // the loop. An empty PATH gives one empty entry, which is skipped.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + kMailProgram;
        struct stat info {};
        // The regular-file test matters because a folder of that name can also carry execute
        // permission.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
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
    // Recipients are checked before the program is looked up, so a bad one fails the hand-over
    // with nothing started. Without recipients the loop body does not run.
    for (std::size_t index = kFirstRecipientArgument; index < arguments.size(); ++index) {
        // A recipient starting with "-" would be read as an option of the mail program.
        if (arguments[index].empty() || arguments[index][0] == '-')
            return {MailComposeResult::Failed,
                    mailError(kMailComposeSpawnFailed, "\"" + arguments[index] + "\" is not a mail address")};
    }
    auto program = findMailProgram();
    if (!program)
        return {MailComposeResult::Failed,
                mailError(kMailComposeSpawnFailed, std::string(kMailProgram) + " is not on the PATH")};
    // These pointers refer to the strings in `arguments`, so the vector must stay unchanged until
    // the program has been started.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // posix_spawnp finds the end of the vector by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so the message is made from `spawned` and not
    // from errno.
    if (spawned != 0)
        return {MailComposeResult::Failed,
                mailError(kMailComposeSpawnFailed,
                          std::string(kMailProgram) + " could not be started: " + std::strerror(spawned))};
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child is still running, so only other
    // errors end it.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return {
                MailComposeResult::Failed,
                mailError(kMailComposeHandlerFailed,
                          std::string(kMailProgram) + " could not be waited for: " + std::strerror(errno))};
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {MailComposeResult::Sent, nullptr};
    const std::string how = WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                              : "was stopped by signal " + std::to_string(WTERMSIG(status));
    return {MailComposeResult::Failed,
            mailError(kMailComposeHandlerFailed, std::string(kMailProgram) + " " + how)};
}

} // namespace

bool MailComposeViewController::canSendMail() {
    return findMailProgram().has_value();
}

MailComposeViewController::MailComposeViewController() = default;

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    messageBody_ = std::move(body);
    bodyIsHTML_ = isHTML;
}

// The first five entries must match kFirstRecipientArgument, or handOver would check the wrong
// strings as recipients.
std::vector<std::string> MailComposeViewController::mailArguments() const {
    std::vector<std::string> arguments{kMailProgram, "--subject", subject_, "--body", messageBody_};
    arguments.insert(arguments.end(), toRecipients_.begin(), toRecipients_.end());
    return arguments;
}

void MailComposeViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // The flag is set on the first appearance and not cleared here, so appearing again, for
    // example after being covered, does not send the mail twice.
    if (std::exchange(handedOver_, true))
        return;
    // Held weakly so that a slow mail program does not keep the controller alive; if it has gone
    // by the time the result arrives, the result is dropped.
    std::weak_ptr<MailComposeViewController> weakSelf =
        std::static_pointer_cast<MailComposeViewController>(selfController());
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
