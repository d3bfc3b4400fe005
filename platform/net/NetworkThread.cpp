/*
 * Runs transfers on one thread while other threads only queue commands under the mutex and wake
 * it. Each round of the loop takes the queued commands, lets libcurl work, ends what has finished
 * and then sleeps until there is something to do. A started task becomes a Transfer that waits in
 * the slot of its session and host until admitWaiting finds room for it. endTransfer takes it out
 * again and lets the next one in. The transfer and slot maps need no lock, because only the loop
 * thread touches them.
 */
#include "platform/net/NetworkThread.h"

#include "platform/net/URLError.h"

#include <utility>

namespace net {

namespace {

// Upper bound of one wait; libcurl shortens it to its own next time-out.
constexpr int kPollMilliseconds = 1000;

CURLM* makeMulti() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_multi_init();
}

} // namespace

NetworkThread& NetworkThread::shared() {
    // Never destroyed, so a task resumed during exit still finds it (stopped) instead of a dead object.
    static NetworkThread* const thread = new NetworkThread();
    static const struct StopAtExit {
        ~StopAtExit() { thread->stop(); }
    } stopAtExit;
    return *thread;
}

NetworkThread::NetworkThread() : multi_(makeMulti()) {
    // Started in the body, not in the initialiser list: thread_ is declared before transfers_ and
    // slots_, and run() must not use those before they are constructed.
    thread_ = std::thread([this] { run(); });
}

bool NetworkThread::start(std::shared_ptr<URLSessionTask> task) {
    return post({CommandKind::Start, std::move(task)});
}

void NetworkThread::cancel(std::shared_ptr<URLSessionTask> task) {
    post({CommandKind::Cancel, std::move(task)});
}

bool NetworkThread::post(Command command) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !multi_)
            return false;
        commands_.push_back(std::move(command));
        // Under the lock: once the thread has seen stopping_ it cleans the multi handle up.
        curl_multi_wakeup(multi_);
    }
    return true;
}

void NetworkThread::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
        if (multi_)
            curl_multi_wakeup(multi_);
    }
    // Joined without the lock, because the loop needs the mutex in takeCommands before it can see
    // stopping_; holding it here would deadlock.
    if (thread_.joinable())
        thread_.join();
}

std::vector<NetworkThread::Command> NetworkThread::takeCommands(bool& stopping) {
    // The flag and the list are read under one lock. Once stopping is true, post() adds nothing
    // more, so this batch is the last.
    std::lock_guard lock(mutex_);
    stopping = stopping_;
    return std::exchange(commands_, {});
}

void NetworkThread::run() {
    if (!multi_)
        return;
    for (;;) {
        bool stopping = false;
        std::vector<Command> commands = takeCommands(stopping);
        for (Command& command : commands) {
            if (stopping)
                command.task->finishWithError(makeURLError(kURLErrorCancelled, "the process is exiting"));
            else if (command.kind == CommandKind::Start)
                startTransfer(command.task);
            else
                cancelTransfer(command.task->taskIdentifier());
        }
        if (stopping)
            break;
        int running = 0;
        curl_multi_perform(multi_, &running);
        collectFinished();
        // A wake-up sent before this call makes it return at once, so a command posted since
        // takeCommands does not wait out the full second.
        curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // endTransfer erases its entry and may admit waiting ones, so each round starts afresh from
    // begin() instead of keeping an iterator.
    while (!transfers_.empty()) {
        auto transfer = transfers_.begin()->second.transfer;
        TransferOutcome outcome;
        outcome.error = makeURLError(kURLErrorCancelled, "the process is exiting");
        endTransfer(transfer, std::move(outcome));
    }
    // Admitted handles have been removed by now, and post() refuses new commands, so nothing wakes
    // the multi handle after it is freed.
    curl_multi_cleanup(multi_);
}

// The session identifier is part of the key, so sessions with different identifiers count their
// connections to the same host separately.
std::string NetworkThread::slotKeyOf(const Transfer& transfer) {
    return std::to_string(transfer.settings().sessionIdentifier) + " " + transfer.hostKey();
}

void NetworkThread::startTransfer(const std::shared_ptr<URLSessionTask>& task) {
    auto transfer = std::make_shared<Transfer>(task);
    if (auto error = transfer->prepare()) {
        task->finishWithError(std::move(error));
        return;
    }
    std::string key = slotKeyOf(*transfer);
    // The entry must exist before its identifier is queued, because admitWaiting looks it up with
    // at(), which throws for an unknown one.
    transfers_[task->taskIdentifier()] = Entry{transfer, false};
    slots_[key].waiting.push_back(task->taskIdentifier());
    admitWaiting(key);
}

// Admits transfers in arrival order up to the host limit. With a limit of 2 and three tasks, the
// first two run and the third stays queued; when one ends, endTransfer lowers running to 1 and
// calls this again, which admits the third.
void NetworkThread::admitWaiting(const std::string& slotKey) {
    auto found = slots_.find(slotKey);
    if (found == slots_.end())
        return;
    HostSlot& slot = found->second;
    while (!slot.waiting.empty()) {
        Entry& entry = transfers_.at(slot.waiting.front());
        if (slot.running >= entry.transfer->settings().maximumConnectionsPerHost)
            break;
        slot.waiting.pop_front();
        CURLMcode added = curl_multi_add_handle(multi_, entry.transfer->handle());
        if (added != CURLM_OK) {
            TransferOutcome outcome;
            outcome.error =
                makeURLError(kURLErrorUnknown, std::string("curl: ") + curl_multi_strerror(added));
            // Takes its own reference first, since the erase below destroys what entry refers to.
            auto transfer = entry.transfer;
            transfers_.erase(transfer->task()->taskIdentifier());
            transfer->removeTemporaryFile();
            transfer->task()->finish(std::move(outcome));
            continue;
        }
        entry.admitted = true;
        entry.transfer->didStart();
        ++slot.running;
    }
    // An idle slot is dropped, so the map does not grow with each host contacted.
    if (slot.running == 0 && slot.waiting.empty())
        slots_.erase(found);
}

void NetworkThread::cancelTransfer(std::uint64_t taskIdentifier) {
    auto found = transfers_.find(taskIdentifier);
    if (found == transfers_.end())
        return;
    auto transfer = found->second.transfer;
    TransferOutcome outcome;
    outcome.error = makeURLError(kURLErrorCancelled);
    endTransfer(transfer, std::move(outcome));
}

void NetworkThread::collectFinished() {
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &remaining)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* done = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
        // Read before endTransfer, because removing the handle from libcurl invalidates the
        // message.
        CURLcode result = message->data.result;
        if (!done)
            continue;
        auto found = transfers_.find(done->task()->taskIdentifier());
        if (found == transfers_.end())
            continue;
        auto transfer = found->second.transfer;
        endTransfer(transfer, transfer->outcomeForResult(result));
    }
}

void NetworkThread::endTransfer(const std::shared_ptr<Transfer>& transfer, TransferOutcome outcome) {
    std::uint64_t identifier = transfer->task()->taskIdentifier();
    std::string key = slotKeyOf(*transfer);
    auto entry = transfers_.find(identifier);
    bool admitted = entry != transfers_.end() && entry->second.admitted;
    if (entry != transfers_.end())
        transfers_.erase(entry);
    auto slot = slots_.find(key);
    // Only an admitted transfer is known to libcurl and counted in running. A waiting one has just
    // its identifier in the queue, so lowering the count for it would let too many others in.
    if (admitted) {
        curl_multi_remove_handle(multi_, transfer->handle());
        if (slot != slots_.end())
            --slot->second.running;
    } else if (slot != slots_.end()) {
        std::erase(slot->second.waiting, identifier);
    }
    // Before the completion runs, so no failed download leaves a file behind while it looks.
    if (outcome.error)
        transfer->removeTemporaryFile();
    transfer->task()->finish(std::move(outcome));
    admitWaiting(key);
}

} // namespace net
