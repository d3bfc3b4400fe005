#pragma once

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace dispatch {

/// The fixed set of worker threads behind the global and serial queues, with one timer heap for their
/// delayed blocks.
class ThreadPool {
public:
    /// Built on first use and never destroyed. When the process exits, the blocks running then finish
    /// (for a few seconds at most) before static objects go, and no block starts after them.
    static ThreadPool& shared();

    void submit(Priority priority, Block block);
    /// Hands `block` to `target` once `seconds` have passed.
    void schedule(double seconds, QueuePtr target, Block block);

private:
    struct Timer {
        Clock::time_point deadline;
        std::uint64_t sequence;
        QueuePtr target;
        Block block;
    };

    explicit ThreadPool(unsigned threadCount);
    void work();
    void runBlock(std::unique_lock<std::mutex>& lock, Block block);
    void finishAtExit();
    bool takeDueTimer(Timer& timer);
    bool takeReadyBlock(Block& block);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<std::deque<Block>, 4> ready_; // by Priority, highest first
    std::vector<Timer> timers_;              // a min-heap on (deadline, sequence)
    std::uint64_t nextTimerSequence_ = 0;
    unsigned runningBlocks_ = 0;
    bool exiting_ = false;
    std::condition_variable blockFinished_;
};

} // namespace dispatch
