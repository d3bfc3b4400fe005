#pragma once

#include "platform/net/Transfer.h"
#include "platform/net/URLSessionTask.h"

#include <cstdint>
#include <curl/curl.h>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace net {

/// The process's one thread that drives libcurl's multi interface for every session. Other threads hand
/// tasks over through a command list and wake it; it owns each running task until the task ends.
class NetworkThread {
public:
    /// Started on first use and stopped when the process exits; tasks still running then end cancelled.
    static NetworkThread& shared();

    /// Queues the start of a resumed task. False once the thread has stopped; the caller ends the task.
    bool start(std::shared_ptr<URLSessionTask> task);
    /// Queues the cancellation of a running task; a task that has ended by then is left alone.
    void cancel(std::shared_ptr<URLSessionTask> task);

private:
    enum class CommandKind { Start, Cancel };
    struct Command {
        CommandKind kind;
        std::shared_ptr<URLSessionTask> task;
    };
    /// The transfers of one session to one host: how many run and which wait for a free connection.
    struct HostSlot {
        std::int64_t running = 0;
        std::deque<std::uint64_t> waiting; // task identifiers, in the order they came
    };

    NetworkThread();
    bool post(Command command);
    void stop();
    void run();
    std::vector<Command> takeCommands(bool& stopping);
    void startTransfer(const std::shared_ptr<URLSessionTask>& task);
    void cancelTransfer(std::uint64_t taskIdentifier);
    void admitWaiting(const std::string& slotKey);
    void collectFinished();
    /// Takes the transfer out of libcurl and the books, lets a waiting one in, and ends its task.
    void endTransfer(const std::shared_ptr<Transfer>& transfer, TransferOutcome outcome);

    static std::string slotKeyOf(const Transfer& transfer);

    CURLM* const multi_;
    std::mutex mutex_;
    std::vector<Command> commands_;
    bool stopping_ = false;
    std::thread thread_;

    struct Entry {
        std::shared_ptr<Transfer> transfer;
        bool admitted = false; // handed to libcurl, not waiting in its slot
    };

    // Touched by the network thread only; keyed by task identifier.
    std::unordered_map<std::uint64_t, Entry> transfers_;
    std::unordered_map<std::string, HostSlot> slots_;
};

} // namespace net
