#pragma once

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace dispatch {

/// The main thread's loop: runs main-queue blocks and due timers, then the before-sleep observers, then
/// sleeps in its waiter until new work or the next timer.
class RunLoop {
public:
    using TimePoint = Clock::time_point;

    /// How the loop sleeps between turns. The default uses a condition variable; a window layer installs
    /// one that also wakes on its own events.
    class Waiter {
    public:
        virtual ~Waiter() = default;
        /// Returns on wake() or once `deadline` passes (none: no deadline). A wake() that came before the
        /// call makes it return at once, so no wake-up is lost.
        virtual void wait(std::optional<TimePoint> deadline) = 0;
        /// Thread-safe.
        virtual void wake() = 0;
    };

    using ObserverId = std::uint64_t;

    static RunLoop& main();

    void run(); // until stop(); sleeps when idle (no busy loop)
    void stop();
    /// Pumps the main queue/timers until predicate() is true or the timeout passes; returns predicate().
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds);
    void runFor(double seconds);
    void wakeUp(); // thread-safe

    /// Replaces the waiter; empty restores the built-in one.
    void setWaiter(std::shared_ptr<Waiter> waiter);
    /// `observer` runs on the loop's thread once per turn, after the turn's blocks, before the loop sleeps
    /// (the place for a display tick).
    ObserverId addBeforeSleepObserver(std::function<void()> observer);
    void removeBeforeSleepObserver(ObserverId id);

private:
    friend class MainQueue;
    friend bool isMainThread();

    struct Timer {
        TimePoint deadline;
        std::uint64_t sequence;
        Block block;
    };
    struct Observer {
        ObserverId id;
        std::shared_ptr<std::function<void()>> call;
    };

    RunLoop();
    void post(Block block);
    void postAfter(double seconds, Block block);
    std::shared_ptr<Waiter> currentWaiter();

    /// One turn; sleeps afterwards unless work is waiting, `done()` holds or the loop was stopped.
    void turn(std::optional<TimePoint> limit, const std::function<bool()>& done);
    void runReadyBlocks();
    void runObservers();
    void sleepUntilWork(std::optional<TimePoint> limit);

    const std::thread::id thread_;
    std::mutex mutex_;
    std::deque<Block> ready_;
    std::vector<Timer> timers_; // a min-heap on (deadline, sequence)
    std::uint64_t nextTimerSequence_ = 0;
    std::vector<Observer> observers_;
    ObserverId nextObserverId_ = 1;
    std::shared_ptr<Waiter> defaultWaiter_;
    std::shared_ptr<Waiter> waiter_;
    std::atomic<bool> stopRequested_{false};
};

} // namespace dispatch
