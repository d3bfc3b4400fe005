/*
 * Carries a transfer task from suspended to completed and hands its result to the user's
 * completion. resume() fixes the settings under the lock and passes the task to the network
 * thread; cancel() ends a suspended task directly and asks that thread to stop a running one.
 * Success, failure and cancellation meet in finish(), which lets the first outcome win and queues
 * deliver() on the session's queue. The data and download tasks differ in whether they use a file
 * and in how deliver() calls the completion.
 */
#include "platform/net/URLSessionTask.h"

#include "platform/net/NetworkThread.h"
#include "platform/net/URLError.h"
#include "platform/net/URLSession.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace net {

namespace {

std::uint64_t nextTaskIdentifier() {
    // fetch_add returns the old value, so the first task gets 1, and threads making tasks at the
    // same time still get different numbers.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

/// `seconds` when it is a usable time-out, else `fallback`.
double positiveOr(double seconds, double fallback) {
    // NaN and infinity are refused along with zero and negative numbers, so the std::min in
    // resume() compares usable values only.
    return std::isfinite(seconds) && seconds > 0 ? seconds : fallback;
}

std::optional<std::string> certificateFileFromEnvironment() {
    const char* file = std::getenv("SSL_CERT_FILE");
    // A variable that is set but empty counts as unset.
    if (!file || !*file)
        return std::nullopt;
    return std::string(file);
}

} // namespace

URLSessionTask::URLSessionTask(std::shared_ptr<URLSession> session, URLRequest request)
    : identifier_(nextTaskIdentifier()), session_(std::move(session)), request_(std::move(request)) {}

// finish() has already made this call for a task that ended; here it covers one dropped earlier,
// such as a task never resumed.
URLSessionTask::~URLSessionTask() {
    session_->forgetTask(identifier_);
}

URLSessionTaskState URLSessionTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void URLSessionTask::resume() {
    {
        std::lock_guard lock(mutex_);
        // The check and the change to Running share one lock, so of two simultaneous resume()
        // calls only one starts the transfer.
        if (state_ != URLSessionTaskState::Suspended)
            return;
        state_ = URLSessionTaskState::Running;
        const URLSessionConfiguration& configuration = session_->configuration();
        const URLSessionConfiguration defaults = URLSessionConfiguration::defaultSessionConfiguration();
        settings_.sessionIdentifier = session_->identifier();
        settings_.downloadsToFile = downloadsToFile();
        // The shorter usable time-out wins: 30 in the request and 60 in the configuration give 30.
        // An unusable value is replaced by the default before the comparison.
        settings_.requestTimeout =
            std::min(positiveOr(request_.timeoutInterval(), defaults.timeoutIntervalForRequest),
                     positiveOr(configuration.timeoutIntervalForRequest, defaults.timeoutIntervalForRequest));
        settings_.resourceTimeout =
            positiveOr(configuration.timeoutIntervalForResource, defaults.timeoutIntervalForResource);
        settings_.maximumConnectionsPerHost =
            std::max<std::int64_t>(1, configuration.HTTPMaximumConnectionsPerHost);
        // Read per task so a CA bundle named after start-up (as the tests do) applies.
        settings_.certificateFile = certificateFileFromEnvironment();
    }
    // From here on the lock is released, because finishWithError() takes the same non-recursive
    // mutex and would deadlock.
    if (session_->isInvalidated()) {
        finishWithError(makeURLError(kURLErrorCancelled, "the session was invalidated"));
        return;
    }
    // A relative reference or another scheme would leave curl to guess a host or a protocol.
    if (!request_.URL().isWebAddress()) {
        finishWithError(
            makeURLError(kURLErrorUnsupportedURL, "a request needs an absolute http or https address"));
        return;
    }
    if (!NetworkThread::shared().start(shared_from_this()))
        finishWithError(makeURLError(kURLErrorCancelled, "the process is exiting"));
}

void URLSessionTask::cancel() {
    cancelled_ = true;
    URLSessionTaskState previous;
    {
        // The old state decides who ends the task. A suspended one is unknown to the network
        // thread, so it is finished here; a task already canceling or completed is left alone.
        std::lock_guard lock(mutex_);
        previous = state_;
        if (previous == URLSessionTaskState::Suspended || previous == URLSessionTaskState::Running)
            state_ = URLSessionTaskState::Canceling;
    }
    if (previous == URLSessionTaskState::Suspended)
        finishWithError(makeURLError(kURLErrorCancelled));
    else if (previous == URLSessionTaskState::Running)
        NetworkThread::shared().cancel(shared_from_this());
}

void URLSessionTask::finishWithError(foundation::ErrorPtr error) {
    TransferOutcome outcome;
    outcome.error = std::move(error);
    finish(std::move(outcome));
}

void URLSessionTask::finish(TransferOutcome outcome) {
    bool first;
    {
        // A cancel and the end of a transfer can race. Only the call that finds the task not yet
        // Completed delivers, which keeps the completion to one run.
        std::lock_guard lock(mutex_);
        first = state_ != URLSessionTaskState::Completed;
        state_ = URLSessionTaskState::Completed;
    }
    if (!first) {
        // A losing outcome never reaches deliver(), so its temporary file has to be removed here.
        if (!outcome.filePath.empty())
            ::unlink(outcome.filePath.c_str());
        return;
    }
    session_->forgetTask(identifier_);
    // The captured pointer keeps the task, and through it the session, alive until delivery. The
    // lambda is mutable so that the outcome can be moved out of it.
    session_->delegateQueue()->async([self = shared_from_this(), outcome = std::move(outcome)]() mutable {
        self->deliver(std::move(outcome));
    });
}

URLSessionDataTask::URLSessionDataTask(std::shared_ptr<URLSession> session, URLRequest request,
                                       Completion completion)
    : URLSessionTask(std::move(session), std::move(request)), completion_(std::move(completion)) {}

void URLSessionDataTask::deliver(TransferOutcome outcome) {
    // Moved out so whatever the completion holds is released as soon as it returns.
    Completion completion = std::move(completion_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    completion_ = nullptr;
    if (!completion)
        return;
    if (outcome.error)
        completion(std::nullopt, nullptr, std::move(outcome.error));
    else
        completion(std::move(outcome.body), std::move(outcome.response), nullptr);
}

URLSessionDownloadTask::URLSessionDownloadTask(std::shared_ptr<URLSession> session, URLRequest request,
                                               Completion completion)
    : URLSessionTask(std::move(session), std::move(request)), completion_(std::move(completion)) {}

void URLSessionDownloadTask::deliver(TransferOutcome outcome) {
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    if (outcome.error) {
        if (completion)
            completion(std::nullopt, nullptr, std::move(outcome.error));
        return;
    }
    // The file is removed even when there is no completion. A completion that wants to keep it
    // must move or copy it before returning.
    if (completion)
        completion(foundation::URL::fileURLWithPath(outcome.filePath), std::move(outcome.response), nullptr);
    ::unlink(outcome.filePath.c_str());
}

} // namespace net
