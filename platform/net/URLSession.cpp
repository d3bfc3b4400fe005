/*
 * Creates sessions and the tasks that belong to them, and tracks those tasks so that they can be
 * cancelled together. The session holds its tasks weakly while each task gets a strong reference
 * to the session, which avoids an ownership cycle. The mutex guards the task map and the
 * invalidated flag, and it must not be held while a task is cancelled or destroyed, because both
 * paths can come back through forgetTask.
 */
#include "platform/net/URLSession.h"

#include <atomic>
#include <string>
#include <vector>

namespace net {

namespace {

std::uint64_t nextSessionIdentifier() {
    // Atomic, so sessions made on several threads at once still get distinct numbers.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

} // namespace

std::shared_ptr<URLSession> URLSession::sharedSession() {
    // Never destroyed: completions may still run on its queue while the process exits.
    static const auto* shared = new std::shared_ptr<URLSession>(
        sessionWithConfiguration(URLSessionConfiguration::defaultSessionConfiguration()));
    return *shared;
}

std::shared_ptr<URLSession>
URLSession::sessionWithConfiguration(const URLSessionConfiguration& configuration) {
    // The constructor is private, which std::make_shared could not reach. Ownership by a
    // shared_ptr is required, since makeTask calls shared_from_this.
    return std::shared_ptr<URLSession>(new URLSession(configuration));
}

// The queue's name uses identifier_, so that member must stay declared before queue_.
URLSession::URLSession(const URLSessionConfiguration& configuration)
    : identifier_(nextSessionIdentifier()), configuration_(configuration),
      queue_(dispatch::makeSerialQueue("zemo-wave.urlsession." + std::to_string(identifier_))) {}

URLSession::~URLSession() = default;

URLRequest URLSession::requestWithConfiguredTimeout(const foundation::URL& url) const {
    URLRequest request = URLRequest::requestWithURL(url);
    // Applies to tasks made from a bare URL; a caller's own request keeps the time-out it came
    // with.
    request.setTimeoutInterval(configuration_.timeoutIntervalForRequest);
    return request;
}

template <typename Task, typename Completion>
std::shared_ptr<Task> URLSession::makeTask(const URLRequest& request, Completion completion) {
    // Made before the lock is taken, so if the insertion throws, the lock is released before the
    // task's destructor asks for it in forgetTask.
    std::shared_ptr<Task> task(new Task(shared_from_this(), request, std::move(completion)));
    std::lock_guard lock(mutex_);
    tasks_.emplace(task->taskIdentifier(), task);
    return task;
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithURL(const foundation::URL& url,
                                                                DataTaskCompletion completion) {
    return dataTaskWithRequest(requestWithConfiguredTimeout(url), std::move(completion));
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithRequest(const URLRequest& request,
                                                                    DataTaskCompletion completion) {
    return makeTask<URLSessionDataTask>(request, std::move(completion));
}

std::shared_ptr<URLSessionDownloadTask> URLSession::downloadTaskWithURL(const foundation::URL& url,
                                                                        DownloadTaskCompletion completion) {
    return downloadTaskWithRequest(requestWithConfiguredTimeout(url), std::move(completion));
}

std::shared_ptr<URLSessionDownloadTask>
URLSession::downloadTaskWithRequest(const URLRequest& request, DownloadTaskCompletion completion) {
    return makeTask<URLSessionDownloadTask>(request, std::move(completion));
}

void URLSession::finishTasksAndInvalidate() {
    std::lock_guard lock(mutex_);
    // The flag does not stop new tasks from being made; resume reads it and ends them there.
    invalidated_ = true;
}

void URLSession::invalidateAndCancel() {
    std::vector<std::shared_ptr<URLSessionTask>> live;
    {
        std::lock_guard lock(mutex_);
        invalidated_ = true;
        // An entry can outlive its task briefly, while the destructor waits for this mutex; lock()
        // then gives null and the entry is skipped.
        for (auto& [identifier, weak] : tasks_) {
            if (auto task = weak.lock())
                live.push_back(std::move(task));
        }
    }
    // Outside the lock: cancelling a suspended task ends it here and then forgets it.
    for (auto& task : live)
        task->cancel();
}

bool URLSession::isInvalidated() const {
    std::lock_guard lock(mutex_);
    return invalidated_;
}

void URLSession::forgetTask(std::uint64_t taskIdentifier) {
    std::lock_guard lock(mutex_);
    // Runs once when a task finishes and again when it is destroyed; erasing an absent identifier
    // does nothing.
    tasks_.erase(taskIdentifier);
}

} // namespace net
