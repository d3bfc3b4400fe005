#pragma once

#include "platform/dispatch/Queue.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSessionConfiguration.h"
#include "platform/net/URLSessionTask.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace net {

/// Makes transfer tasks with one configuration and runs their completions on its own serial queue, never
/// on the main queue. The transfers themselves run on the process's one network thread.
class URLSession : public std::enable_shared_from_this<URLSession> {
public:
    using DataTaskCompletion = URLSessionDataTask::Completion;
    using DownloadTaskCompletion = URLSessionDownloadTask::Completion;

    /// The process's session with the default configuration; lives until the process ends.
    static std::shared_ptr<URLSession> sharedSession();
    static std::shared_ptr<URLSession> sessionWithConfiguration(const URLSessionConfiguration& configuration);

    URLSession(const URLSession&) = delete;
    URLSession& operator=(const URLSession&) = delete;
    ~URLSession();

    const URLSessionConfiguration& configuration() const { return configuration_; }
    /// The serial queue the completions run on.
    const dispatch::QueuePtr& delegateQueue() const { return queue_; }

    /// A suspended GET of `url` with the configuration's request time-out.
    std::shared_ptr<URLSessionDataTask> dataTaskWithURL(const foundation::URL& url,
                                                        DataTaskCompletion completion);
    std::shared_ptr<URLSessionDataTask> dataTaskWithRequest(const URLRequest& request,
                                                            DataTaskCompletion completion);
    std::shared_ptr<URLSessionDownloadTask> downloadTaskWithURL(const foundation::URL& url,
                                                                DownloadTaskCompletion completion);
    std::shared_ptr<URLSessionDownloadTask> downloadTaskWithRequest(const URLRequest& request,
                                                                    DownloadTaskCompletion completion);

    /// Lets the running tasks finish; tasks resumed afterwards end with a cancelled error.
    void finishTasksAndInvalidate();
    /// Cancels every task not completed yet; tasks resumed afterwards end with a cancelled error.
    void invalidateAndCancel();

private:
    friend class URLSessionTask;

    explicit URLSession(const URLSessionConfiguration& configuration);

    URLRequest requestWithConfiguredTimeout(const foundation::URL& url) const;
    template <typename Task, typename Completion>
    std::shared_ptr<Task> makeTask(const URLRequest& request, Completion completion);

    std::uint64_t identifier() const { return identifier_; }
    bool isInvalidated() const;
    void forgetTask(std::uint64_t taskIdentifier);

    const std::uint64_t identifier_;
    const URLSessionConfiguration configuration_;
    const dispatch::QueuePtr queue_;
    mutable std::mutex mutex_;
    bool invalidated_ = false;
    // Running tasks are owned by the network thread until they end; the session only finds them here.
    std::unordered_map<std::uint64_t, std::weak_ptr<URLSessionTask>> tasks_;
};

} // namespace net
