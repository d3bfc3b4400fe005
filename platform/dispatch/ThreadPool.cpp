#include "platform/dispatch/ThreadPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <thread>

namespace dispatch {

namespace {

constexpr unsigned kMinimumThreads = 4;
// How long an exiting process waits for the blocks that are still running.
constexpr auto kExitGrace = std::chrono::seconds(3);

thread_local bool isPoolWorker = false;

bool laterTimer(const auto& a, const auto& b) {
    return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
}

} // namespace

ThreadPool& ThreadPool::shared() {
    static ThreadPool* pool = [] {
        auto* made = new ThreadPool(std::max(kMinimumThreads, std::thread::hardware_concurrency()));
        // Registered after the statics made before the pool, so it runs before they are destroyed: a block
        // still running would otherwise reach them half-gone.
        std::atexit([] { shared().finishAtExit(); });
        return made;
    }();
    return *pool;
}

void ThreadPool::finishAtExit() {
    std::unique_lock lock(mutex_);
    exiting_ = true;
    // A block that calls exit itself is one of the running ones.
    const unsigned own = isPoolWorker ? 1 : 0;
    blockFinished_.wait_for(lock, kExitGrace, [this, own] { return runningBlocks_ <= own; });
}

ThreadPool::ThreadPool(unsigned threadCount) {
    for (unsigned index = 0; index < threadCount; ++index) {
        std::thread worker([this] {
            isPoolWorker = true;
            work();
        });
        std::string name = "zemo-pool-" + std::to_string(index);
        pthread_setname_np(worker.native_handle(), name.c_str());
        // The pool lives until the process ends; its idle workers simply go with it.
        worker.detach();
    }
}

void ThreadPool::submit(Priority priority, Block block) {
    {
        std::lock_guard lock(mutex_);
        ready_[static_cast<std::size_t>(priority)].push_back(std::move(block));
    }
    changed_.notify_one();
}

void ThreadPool::schedule(double seconds, QueuePtr target, Block block) {
    auto deadline = deadlineAfter(seconds);
    {
        std::lock_guard lock(mutex_);
        timers_.push_back({deadline, nextTimerSequence_++, std::move(target), std::move(block)});
        std::push_heap(timers_.begin(), timers_.end(), laterTimer<Timer, Timer>);
    }
    // Any idle worker will do: it recomputes the earliest deadline before it sleeps again.
    changed_.notify_one();
}

bool ThreadPool::takeDueTimer(Timer& timer) {
    if (timers_.empty() || timers_.front().deadline > Clock::now()) {
        return false;
    }
    std::pop_heap(timers_.begin(), timers_.end(), laterTimer<Timer, Timer>);
    timer = std::move(timers_.back());
    timers_.pop_back();
    return true;
}

bool ThreadPool::takeReadyBlock(Block& block) {
    for (auto& queue : ready_) {
        if (!queue.empty()) {
            block = std::move(queue.front());
            queue.pop_front();
            return true;
        }
    }
    return false;
}

void ThreadPool::runBlock(std::unique_lock<std::mutex>& lock, Block block) {
    ++runningBlocks_;
    lock.unlock();
    block();
    // Captures are released before the lock is taken again, outside any of our state.
    block = nullptr;
    lock.lock();
    --runningBlocks_;
    if (exiting_)
        blockFinished_.notify_all();
}

void ThreadPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (exiting_) {
            changed_.wait(lock);
            continue;
        }
        Timer timer;
        if (takeDueTimer(timer)) {
            lock.unlock();
            timer.target->async(std::move(timer.block));
            timer = {};
            lock.lock();
            continue;
        }
        Block block;
        if (takeReadyBlock(block)) {
            runBlock(lock, std::move(block));
            continue;
        }
        if (timers_.empty()) {
            changed_.wait(lock);
        } else {
            // A copy: wait_until reads its deadline again after relocking, when the heap may have moved.
            auto deadline = timers_.front().deadline;
            changed_.wait_until(lock, deadline);
        }
    }
}

} // namespace dispatch
