/*
 * Runs the main queue's blocks and timers on one thread. Work arrives from other threads through
 * post() and postAfter(), which store it under mutex_ and then wake the current waiter. Each turn
 * queues the due timers behind the waiting blocks, runs that batch, calls the observers and sleeps
 * until new work or the nearest deadline. Blocks, observers and waiters are called with mutex_
 * released, so they can call back into the loop.
 */
#include "platform/dispatch/RunLoop.h"

#include <algorithm>
#include <condition_variable>

namespace dispatch {

namespace {

/// Sleeps on a condition variable; a wake() before the wait is remembered.
class ConditionWaiter final : public RunLoop::Waiter {
public:
    void wait(std::optional<RunLoop::TimePoint> deadline) override {
        std::unique_lock lock(mutex_);
        // Tested before sleeping and after each wake-up, so an earlier wake() returns at once and
        // a spurious wake-up goes back to sleep.
        auto woken = [this] { return signalled_; };
        if (deadline) {
            changed_.wait_until(lock, *deadline, woken);
        } else {
            changed_.wait(lock, woken);
        }
        // Several wakes before this point merge into one, so the loop must look through all its
        // work after a wait and not count wakes.
        signalled_ = false;
    }
    void wake() override {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        changed_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest timer there. On equal deadlines the lower sequence wins: timers 7 and 8 run in that
// order.
bool laterTimer(const auto& a, const auto& b) {
    return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
}

// An absent side means no limit, so the other side is taken; two absent sides give none.
std::optional<RunLoop::TimePoint> earlier(std::optional<RunLoop::TimePoint> a,
                                          std::optional<RunLoop::TimePoint> b) {
    if (!a || !b) {
        return a ? a : b;
    }
    return std::min(*a, *b);
}

} // namespace

/// The main queue: hands its blocks to the main run loop.
class MainQueue final : public Queue {
public:
    void async(Block block) override { RunLoop::main().post(std::move(block)); }
    void after(double seconds, Block block) override { RunLoop::main().postAfter(seconds, std::move(block)); }
    const std::string& label() const override { return label_; }

private:
    const std::string label_ = "zemo-wave.main";
};

RunLoop& RunLoop::main() {
    // Never destroyed: other threads may post to it while the process exits.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

namespace {
// Made during static initialisation, on the process's first thread, so that a worker thread that
// happens to touch the loop first does not become the main thread.
[[maybe_unused]] const RunLoop& kMainLoopAtStartup = RunLoop::main();
} // namespace

RunLoop::RunLoop()
    : thread_(std::this_thread::get_id()), defaultWaiter_(std::make_shared<ConditionWaiter>()),
      waiter_(defaultWaiter_) {}

QueuePtr mainQueue() {
    static const auto* queue = new QueuePtr(std::make_shared<MainQueue>());
    RunLoop::main();
    return *queue;
}

bool isMainThread() {
    return RunLoop::main().thread_ == std::this_thread::get_id();
}

void RunLoop::post(Block block) {
    {
        // sleepUntilWork() checks ready_ under this same lock, so a block is either seen there or
        // followed by a wake() that the waiter remembers.
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(block));
    }
    wakeUp();
}

void RunLoop::postAfter(double seconds, Block block) {
    // Taken before the lock, so that waiting for mutex_ does not push the deadline back.
    auto deadline = deadlineAfter(seconds);
    {
        std::lock_guard lock(mutex_);
        timers_.push_back({deadline, nextTimerSequence_++, std::move(block)});
        std::push_heap(timers_.begin(), timers_.end(), laterTimer<Timer, Timer>);
    }
    // The sleeping loop must recompute its deadline.
    wakeUp();
}

// Returns an owning copy, which keeps the waiter alive for the caller's wake() even if setWaiter()
// replaces it meanwhile.
std::shared_ptr<RunLoop::Waiter> RunLoop::currentWaiter() {
    std::lock_guard lock(mutex_);
    return waiter_;
}

void RunLoop::wakeUp() {
    currentWaiter()->wake();
}

void RunLoop::setWaiter(std::shared_ptr<Waiter> waiter) {
    std::shared_ptr<Waiter> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(waiter_, waiter ? std::move(waiter) : defaultWaiter_);
    }
    // A loop asleep in the previous waiter goes round once and then sleeps in the new one.
    previous->wake();
}

RunLoop::ObserverId RunLoop::addBeforeSleepObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    ObserverId id = nextObserverId_++;
    // Shared ownership lets an observer remove itself while it runs: the snapshot in
    // runObservers() still holds the function.
    observers_.push_back({id, std::make_shared<std::function<void()>>(std::move(observer))});
    return id;
}

void RunLoop::removeBeforeSleepObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [id](const Observer& observer) { return observer.id == id; });
}

void RunLoop::run() {
    while (!stopRequested_.load()) {
        turn(std::nullopt, [this] { return stopRequested_.load(); });
    }
    // Cleared so that run() can be used again. A stop() that came before run() makes it return
    // here without running a block.
    stopRequested_ = false;
}

void RunLoop::stop() {
    // The flag is set before the wake, so the woken loop finds it.
    stopRequested_ = true;
    wakeUp();
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    auto limit = deadlineAfter(timeoutSeconds);
    // A predicate that already holds runs no blocks. It is also handed to turn(), which then skips
    // the sleep when a block has just made it true.
    while (!predicate() && Clock::now() < limit) {
        turn(limit, predicate);
    }
    return predicate();
}

void RunLoop::runFor(double seconds) {
    auto limit = deadlineAfter(seconds);
    // The body comes first, so even zero or negative seconds give one turn.
    do {
        turn(limit, [] { return false; });
    } while (Clock::now() < limit);
}

void RunLoop::turn(std::optional<TimePoint> limit, const std::function<bool()>& done) {
    runReadyBlocks();
    runObservers();
    if (done() || stopRequested_.load()) {
        return;
    }
    sleepUntilWork(limit);
}

void RunLoop::runReadyBlocks() {
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        auto now = Clock::now();
        // The front is the earliest timer, so the scan can end at the first one that is not yet
        // due.
        while (!timers_.empty() && timers_.front().deadline <= now) {
            std::pop_heap(timers_.begin(), timers_.end(), laterTimer<Timer, Timer>);
            ready_.push_back(std::move(timers_.back().block));
            timers_.pop_back();
        }
        // Blocks posted while these run wait for the next turn, so observers are never starved.
        count = ready_.size();
    }
    for (; count > 0; --count) {
        // Declared inside the loop so that a block and its captures are destroyed after it ran,
        // while mutex_ is free.
        Block block;
        {
            std::lock_guard lock(mutex_);
            block = std::move(ready_.front());
            ready_.pop_front();
        }
        block();
    }
}

void RunLoop::runObservers() {
    std::vector<Observer> snapshot;
    {
        std::lock_guard lock(mutex_);
        // Iterating over a copy lets observers add or remove others; one added now is first called
        // in the next turn.
        snapshot = observers_;
    }
    for (const auto& observer : snapshot) {
        bool stillRegistered = false;
        {
            std::lock_guard lock(mutex_);
            // Looked up again because an observer called earlier in this pass may have removed
            // this one.
            stillRegistered = std::ranges::any_of(
                observers_, [&](const Observer& registered) { return registered.id == observer.id; });
        }
        if (stillRegistered) {
            (*observer.call)();
        }
    }
}

void RunLoop::sleepUntilWork(std::optional<TimePoint> limit) {
    std::optional<TimePoint> deadline = limit;
    std::shared_ptr<Waiter> waiter;
    {
        std::lock_guard lock(mutex_);
        // Blocks posted during this turn are waiting, so the next turn starts without a sleep.
        if (!ready_.empty()) {
            return;
        }
        if (!timers_.empty()) {
            deadline = earlier(deadline, timers_.front().deadline);
        }
        waiter = waiter_;
    }
    // Waiting with mutex_ held would shut out post(), and with it the wake-up.
    waiter->wait(deadline);
}

} // namespace dispatch
