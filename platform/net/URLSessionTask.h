#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/URL.h"
#include "platform/net/Forward.h"
#include "platform/net/TransferSettings.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace net {

enum class URLSessionTaskState : std::int64_t { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };

/// One transfer of a session. Made suspended; resume() starts it. Its completion runs exactly once, on the
/// session's queue: with the result, or with a cancelled error (kURLErrorCancelled) after cancel().
class URLSessionTask : public std::enable_shared_from_this<URLSessionTask> {
public:
    URLSessionTask(const URLSessionTask&) = delete;
    URLSessionTask& operator=(const URLSessionTask&) = delete;
    virtual ~URLSessionTask();

    /// Unique among the tasks of the process.
    std::uint64_t taskIdentifier() const { return identifier_; }
    URLSessionTaskState state() const;
    const URLRequest& originalRequest() const { return request_; }

    /// Starts a suspended task; does nothing otherwise.
    void resume();
    /// Ends a task that has not completed yet with a cancelled error; does nothing otherwise.
    void cancel();
    /// True once cancel() was called, even after the task completed: a result still on its way to its user
    /// (on another queue) is then dropped.
    bool isCancelled() const { return cancelled_.load(); }

protected:
    URLSessionTask(std::shared_ptr<URLSession> session, URLRequest request);

private:
    friend class NetworkThread;
    friend class Transfer;
    friend class URLSession;

    virtual bool downloadsToFile() const = 0;
    /// Hands the outcome to the completion; runs once, on the session's queue.
    virtual void deliver(TransferOutcome outcome) = 0;

    /// Ends the task (first call only) and queues the delivery. Any thread.
    void finish(TransferOutcome outcome);
    void finishWithError(foundation::ErrorPtr error);
    /// Network thread: the settings fixed by resume().
    const TransferSettings& settings() const { return settings_; }

    const std::uint64_t identifier_;
    // A task keeps its session alive: the session's queue must outlive the delivery.
    const std::shared_ptr<URLSession> session_;
    const URLRequest request_;
    TransferSettings settings_; // written by resume() before the hand-over, read-only afterwards
    mutable std::mutex mutex_;
    URLSessionTaskState state_ = URLSessionTaskState::Suspended;
    std::atomic<bool> cancelled_{false};
};

/// A task that collects the body in memory.
class URLSessionDataTask final : public URLSessionTask {
public:
    /// Data (possibly empty) and the response on success; none, no response and the error on failure. A
    /// status other than 2xx is a response, not an error.
    using Completion = std::function<void(std::optional<foundation::Data>,
                                          std::shared_ptr<const HTTPURLResponse>, foundation::ErrorPtr)>;

private:
    friend class URLSession;
    URLSessionDataTask(std::shared_ptr<URLSession> session, URLRequest request, Completion completion);

    bool downloadsToFile() const override { return false; }
    void deliver(TransferOutcome outcome) override;

    Completion completion_;
};

/// A task that writes the body to a temporary file, which exists while the completion runs and is removed
/// once it returns.
class URLSessionDownloadTask final : public URLSessionTask {
public:
    /// The file's location (a file URL) and the response on success; none, no response and the error on
    /// failure.
    using Completion = std::function<void(std::optional<foundation::URL>,
                                          std::shared_ptr<const HTTPURLResponse>, foundation::ErrorPtr)>;

private:
    friend class URLSession;
    URLSessionDownloadTask(std::shared_ptr<URLSession> session, URLRequest request, Completion completion);

    bool downloadsToFile() const override { return true; }
    void deliver(TransferOutcome outcome) override;

    Completion completion_;
};

} // namespace net
