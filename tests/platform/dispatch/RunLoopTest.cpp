/*
 * Tests the main run loop: the order and timing of its blocks, waking and sleeping, stopping,
 * observers and a replaceable waiter. The test thread is the loop's own thread, so blocks run only
 * while a test is inside run(), runUntil() or runFor(), and what they touch there needs no lock.
 * The loop is shared by all tests. Each test therefore has to drain its blocks and take out its
 * observers and waiter before its local variables disappear.
 */
#include "platform/dispatch/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace dispatch {
namespace {

using namespace std::chrono_literals;

constexpr double kWatchdogSeconds = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sums user and system time of the calling thread alone, so other threads do not disturb the
// measurement. RUSAGE_THREAD is specific to Linux.
double threadCPUSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Stops the main loop if a test hangs in run(), so it fails instead of blocking.
class Watchdog {
public:
    Watchdog() {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // The wait gives false only if the limit passes while finished_ is still unset. In
            // that case the loop is stopped from here, which lets the blocked run() return.
            if (!changed_.wait_for(lock, std::chrono::duration<double>(kWatchdogSeconds),
                                   [this] { return finished_; })) {
                fired_ = true;
                RunLoop::main().stop();
            }
        });
    }
    // The flag is set under the mutex so that the waiting thread cannot miss it. The join must
    // come before fired_ is read and before the members that the thread uses are destroyed.
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        changed_.notify_one();
        thread_.join();
        EXPECT_FALSE(fired_) << "the run loop did not stop by itself";
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

TEST(RunLoopTest, MainQueueRunsBlocksOnceInOrderOnTheMainThread) {
    constexpr int kCount = 1000;
    std::vector<int> order;
    bool allOnMain = true;
    for (int index = 0; index < kCount; ++index) {
        mainQueue()->async([&, index] {
            order.push_back(index);
            allOnMain = allOnMain && isMainThread();
        });
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == kCount; }, kWatchdogSeconds));
    // A few more turns after the count is reached would expose a block that runs a second time.
    RunLoop::main().runFor(0.02);
    ASSERT_EQ(order.size(), std::size_t(kCount));
    for (int index = 0; index < kCount; ++index) {
        ASSERT_EQ(order[index], index);
    }
    EXPECT_TRUE(allOnMain);
}

TEST(RunLoopTest, BlocksPostedFromManyThreadsKeepEachPostersOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    // One list per posting thread. The order between threads is left open, and only the order
    // within each list is checked.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> total{0};
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread) {
        posters.emplace_back([&, thread] {
            for (int index = 0; index < kPerThread; ++index) {
                mainQueue()->async([&, thread, index] {
                    seen[thread].push_back(index);
                    ++total;
                });
            }
        });
    }
    bool finished =
        RunLoop::main().runUntil([&] { return total == kThreads * kPerThread; }, kWatchdogSeconds);
    // Joining comes before the assertion, because a failed ASSERT leaves the function, and
    // destroying a std::thread that was not joined ends the process.
    for (auto& poster : posters) {
        poster.join();
    }
    ASSERT_TRUE(finished);
    for (const auto& indices : seen) {
        ASSERT_EQ(indices.size(), std::size_t(kPerThread));
        for (int index = 0; index < kPerThread; ++index) {
            ASSERT_EQ(indices[index], index);
        }
    }
}

TEST(RunLoopTest, AfterNeverRunsEarlyAndRunsInDeadlineOrder) {
    // The list mixes a negative delay, which counts as 0, with two equal delays and an unsorted
    // order, so running in posting order would fail.
    const std::vector<double> delays = {0.06, 0.0, 0.02, -1.0, 0.04, 0.02};
    // The true deadline lies between the two bounds taken around each after() call.
    struct Timing {
        Clock::time_point dueAtLeast;
        Clock::time_point dueAtMost;
    };
    std::vector<Timing> timings;
    std::vector<std::pair<std::size_t, Clock::time_point>> ran; // which block, when it ran
    for (double delay : delays) {
        // Rounding up to a whole clock tick keeps the lower bound from falling short of the
        // requested delay.
        auto wait = std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(std::max(delay, 0.0)));
        // One clock reading before after() and one behind it enclose the moment from which the
        // loop counts the delay.
        auto before = Clock::now() + wait;
        std::size_t index = timings.size();
        mainQueue()->after(delay, [&, index] { ran.emplace_back(index, Clock::now()); });
        timings.push_back({before, Clock::now() + wait});
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ran.size() == delays.size(); }, kWatchdogSeconds));
    for (std::size_t order = 0; order < ran.size(); ++order) {
        const auto& [index, when] = ran[order];
        EXPECT_GE(when, timings[index].dueAtLeast) << "delay " << delays[index];
        if (order > 0) {
            // Fails only if the block that ran first was certainly due later, that is, if its
            // earliest deadline lies behind the other's latest. If 0.04 ran before 0.02, with both
            // posted within a millisecond or so, the bounds would be about 20 ms apart the wrong
            // way round.
            EXPECT_LE(timings[ran[order - 1].first].dueAtLeast, timings[index].dueAtMost)
                << "delay " << delays[ran[order - 1].first] << " ran before " << delays[index];
        }
    }
}

TEST(RunLoopTest, RunUntilReturnsFalseWhenTheTimeoutPasses) {
    auto start = Clock::now();
    EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.1));
    double elapsed = secondsSince(start);
    EXPECT_GE(elapsed, 0.1);
    EXPECT_LT(elapsed, kWatchdogSeconds);
}

TEST(RunLoopTest, RunUntilReturnsAtOnceWhenThePredicateAlreadyHolds) {
    bool ran = false;
    mainQueue()->async([&] { ran = true; });
    EXPECT_TRUE(RunLoop::main().runUntil([] { return true; }, kWatchdogSeconds));
    // The condition is tested before any queued block runs, so the block must still be waiting
    // here.
    EXPECT_FALSE(ran);
    // Runs the leftover block now. It refers to the local variable and would otherwise run during
    // a later test.
    RunLoop::main().runUntil([&] { return ran; }, kWatchdogSeconds);
}

TEST(RunLoopTest, RunUntilWakesForABlockPostedFromAnotherThread) {
    std::atomic<bool> done{false};
    std::thread poster([&] {
        // The pause lets the loop go to sleep first, so the post has to wake it.
        std::this_thread::sleep_for(20ms);
        mainQueue()->async([&] { done = true; });
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, kWatchdogSeconds));
    poster.join();
}

TEST(RunLoopTest, IdleLoopSleeps) {
    double cpuBefore = threadCPUSeconds();
    RunLoop::main().runFor(0.3);
    // A loop that polls without sleeping would use close to 0.3 s of processor time in this
    // interval.
    EXPECT_LT(threadCPUSeconds() - cpuBefore, 0.1);
}

TEST(RunLoopTest, StopEndsRunFromABlockOrFromAnotherThread) {
    // Has to live across both run() calls, since run() has no time limit of its own.
    Watchdog watchdog;
    mainQueue()->async([] { RunLoop::main().stop(); });
    RunLoop::main().run();

    // The second round shows that run() can be started again after a stop, and that stop() from
    // another thread wakes a loop with nothing to do.
    std::thread stopper([] {
        std::this_thread::sleep_for(20ms);
        RunLoop::main().stop();
    });
    RunLoop::main().run();
    stopper.join();
}

TEST(RunLoopTest, IsMainThreadOnlyOnTheLoopsThread) {
    EXPECT_TRUE(isMainThread());
    // Starts as true so that the check fails unless the other thread really stored false.
    bool onOther = true;
    std::thread([&] { onOther = isMainThread(); }).join();
    EXPECT_FALSE(onOther);
}

TEST(RunLoopTest, ObserversRunEveryTurnEvenWhileBlocksKeepComing) {
    int turns = 0;
    bool keepPosting = true;
    // Each run posts the next one, so the queue is never empty when a turn ends. A loop that
    // drained the queue completely before calling its observers would never reach them.
    std::function<void()> repost = [&] {
        if (keepPosting) {
            mainQueue()->async(repost);
        }
    };
    mainQueue()->async(repost);
    auto id = RunLoop::main().addBeforeSleepObserver([&] { ++turns; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return turns >= 3; }, kWatchdogSeconds));
    // Ends the chain before the function returns. One repost may still be queued, and the runFor()
    // below lets it run while the locals it refers to exist.
    keepPosting = false;
    RunLoop::main().removeBeforeSleepObserver(id);
    int turnsAtRemoval = turns;
    RunLoop::main().runFor(0.02);
    EXPECT_EQ(turns, turnsAtRemoval);
}

TEST(RunLoopTest, ObserverRemovedByAnotherObserverIsNotCalledAgain) {
    int secondCalls = 0;
    // Filled in after the first observer is registered. That works because observers are called
    // only while the loop runs, and by then the real id is stored here.
    RunLoop::ObserverId second = 0;
    auto first =
        RunLoop::main().addBeforeSleepObserver([&] { RunLoop::main().removeBeforeSleepObserver(second); });
    second = RunLoop::main().addBeforeSleepObserver([&] { ++secondCalls; });
    // The first observer removes the second within a turn in which both were registered, so the
    // removal must take effect at once. It repeats the removal on each later turn, so an id that
    // is already gone has to be tolerated.
    RunLoop::main().runFor(0.02);
    RunLoop::main().removeBeforeSleepObserver(first);
    EXPECT_EQ(secondCalls, 0);
}

/// Counts what the loop asks of it; sleeps like the built-in waiter.
class CountingWaiter : public RunLoop::Waiter {
public:
    // Returns when signalled or at the deadline, and without a deadline only when signalled. A
    // wake() that arrives before the wait leaves signalled_ set, so the wait returns immediately
    // instead of losing it.
    void wait(std::optional<RunLoop::TimePoint> deadline) override {
        ++waits;
        std::unique_lock lock(mutex_);
        auto woken = [this] { return signalled_; };
        if (deadline) {
            changed_.wait_until(lock, *deadline, woken);
        } else {
            changed_.wait(lock, woken);
        }
        // Uses up the signal under the lock. Several wakes before one wait count as a single one.
        signalled_ = false;
    }
    void wake() override {
        ++wakes;
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        changed_.notify_one();
    }

    // Atomic because wake() is called from posting threads while the loop's thread counts its
    // waits.
    std::atomic<int> waits{0};
    std::atomic<int> wakes{0};

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

TEST(RunLoopTest, AnInstalledWaiterIsUsedForSleepingAndWaking) {
    // The test keeps its own reference so that it can read the counters after the waiter has been
    // taken out.
    auto waiter = std::make_shared<CountingWaiter>();
    RunLoop::main().setWaiter(waiter);
    std::atomic<bool> done{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        mainQueue()->async([&] { done = true; });
    });
    bool finished = RunLoop::main().runUntil([&] { return done.load(); }, kWatchdogSeconds);
    // The poster is finished before the waiter is exchanged, so no post from that thread can
    // coincide with the change.
    poster.join();
    RunLoop::main().setWaiter(nullptr);
    EXPECT_TRUE(finished);
    EXPECT_GE(waiter->waits.load(), 1);
    EXPECT_GE(waiter->wakes.load(), 1);
}

} // namespace
} // namespace dispatch
