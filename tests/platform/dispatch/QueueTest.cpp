/*
 * Tests the serial, global and main queues with real threads. Blocks run on worker threads and
 * report by posting a second block to the main queue, which the test thread runs while it pumps
 * the main run loop in waitForCount(). Counters changed only by such reports are therefore plain
 * ints, while state touched by several workers is atomic or guarded by a mutex. A test has to wait
 * for its reports before it returns, because the blocks refer to its local variables.
 */
#include "platform/dispatch/Queue.h"

#include "platform/dispatch/RunLoop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace dispatch {
namespace {

// Upper limit for one wait. A wait ends as soon as its condition holds, so the full time is spent
// only when something fails.
constexpr double kWatchdogSeconds = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Pumps the main loop until `count` reaches `expected`; workers report through the main queue, which
/// also wakes the loop.
bool waitForCount(const int& count, int expected) {
    // The count may be a plain int because the blocks that change it run on the thread that
    // evaluates this condition. Using >= also ends the wait on an overshoot, which callers detect
    // with an exact comparison where it matters.
    return RunLoop::main().runUntil([&] { return count >= expected; }, kWatchdogSeconds);
}

TEST(SerialQueueTest, RunsBlocksOneAtATimeInOrder) {
    constexpr int kCount = 2000;
    auto queue = makeSerialQueue("test.serial");
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<int> order; // touched only by the queue's blocks, then read after they all ran
    int finished = 0;
    for (int index = 0; index < kCount; ++index) {
        queue->async([&, index] {
            // fetch_add() returns the previous value, so anything but 0 means that another block
            // is between its add and its subtract.
            if (inside.fetch_add(1) != 0) {
                overlapped = true;
            }
            order.push_back(index);
            inside.fetch_sub(1);
            // On a queue that keeps its order, the last block runs after all others, so its single
            // report is enough to know that the vector is complete.
            if (index == kCount - 1) {
                mainQueue()->async([&] { ++finished; });
            }
        });
    }
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), std::size_t(kCount));
    for (int index = 0; index < kCount; ++index) {
        ASSERT_EQ(order[index], index);
    }
    EXPECT_EQ(queue->label(), "test.serial");
}

TEST(SerialQueueTest, DroppedQueueStillRunsItsBlocks) {
    constexpr int kCount = 100;
    // Expected total is 101: 100 immediate blocks and one delayed by 10 ms. The local queue handle
    // is gone before the loop is pumped, so pending blocks must not depend on the caller holding
    // it.
    int ran = 0;
    {
        auto queue = makeSerialQueue("test.dropped");
        for (int index = 0; index < kCount; ++index) {
            queue->async([&] { mainQueue()->async([&] { ++ran; }); });
        }
        queue->after(0.01, [&] { mainQueue()->async([&] { ++ran; }); });
    }
    ASSERT_TRUE(waitForCount(ran, kCount + 1));
    // Pumping for another 30 ms gives a block that was wrongly run twice the chance to push the
    // count past 101.
    RunLoop::main().runFor(0.03);
    EXPECT_EQ(ran, kCount + 1);
}

TEST(GlobalQueueTest, EveryBlockRunsExactlyOnceAtEveryPriority) {
    constexpr int kPerPriority = 2000;
    const Priority priorities[] = {Priority::High, Priority::Default, Priority::Low, Priority::Background};
    // One slot per block, 8000 in all. The slot is p * 2000 + index, so index 5 of the third
    // priority (p = 2) uses slot 4005.
    std::vector<std::atomic<int>> runs(4 * kPerPriority);
    std::atomic<int> total{0};
    int finished = 0;
    std::vector<std::thread> posters;
    for (int p = 0; p < 4; ++p) {
        posters.emplace_back([&, p] {
            auto queue = globalQueue(priorities[p]);
            for (int index = 0; index < kPerPriority; ++index) {
                queue->async([&, slot = p * kPerPriority + index] {
                    ++runs[slot];
                    // The increment yields the new total, so exactly one block sees 8000. Each
                    // block marks its slot before counting itself, so all slots are written by the
                    // time this report is posted.
                    if (++total == 4 * kPerPriority) {
                        mainQueue()->async([&] { ++finished; });
                    }
                });
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    ASSERT_TRUE(waitForCount(finished, 1));
    for (std::size_t slot = 0; slot < runs.size(); ++slot) {
        ASSERT_EQ(runs[slot].load(), 1) << "block " << slot;
    }
}

TEST(GlobalQueueTest, RunsAtLeastFourBlocksAtOnce) {
    constexpr int kTogether = 4;
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    int metAll = 0;
    for (int index = 0; index < kTogether; ++index) {
        // Each block stays on its worker until all four have arrived. With fewer than four workers
        // the first ones would wait out their time and metAll would stay below 4.
        globalQueue()->async([&] {
            bool all = false;
            {
                std::unique_lock lock(mutex);
                ++arrived;
                changed.notify_all();
                // Waiting releases the mutex, which lets the other blocks arrive. The result is
                // the condition's final value: true when all met, false when the time ran out.
                all = changed.wait_for(lock, std::chrono::duration<double>(kWatchdogSeconds),
                                       [&] { return arrived == kTogether; });
            }
            mainQueue()->async([&, all] { metAll += all ? 1 : 0; });
        });
    }
    int reported = 0;
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            std::lock_guard lock(mutex);
            // The arrival count belongs to the mutex, so it is copied under the lock and the copy
            // is compared after the wait.
            reported = arrived;
            return metAll == kTogether;
        },
        kWatchdogSeconds * 2));
    EXPECT_EQ(reported, kTogether);
}

TEST(QueueTest, AfterNeverRunsEarlyOnPoolQueues) {
    struct Case {
        const char* name;
        QueuePtr queue;
        double delay;
    };
    const std::vector<Case> cases = {
        {"serial 0", makeSerialQueue("test.after"), 0.0},
        {"serial 30ms", makeSerialQueue("test.after"), 0.03},
        {"global 30ms", globalQueue(), 0.03},
        {"background 10ms", globalQueue(Priority::Background), 0.01},
        {"high 50ms", globalQueue(Priority::High), 0.05},
    };
    // A slot still holding -1 fails the comparison below even for a delay of 0, so a missing
    // report cannot pass as a timely one.
    std::vector<double> took(cases.size(), -1);
    int finished = 0;
    auto start = Clock::now();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        cases[index].queue->after(cases[index].delay, [&, index] {
            // The time is taken on the worker. Taken in the main queue block it would include the
            // hop, which could hide a block that ran too early.
            double seconds = secondsSince(start);
            mainQueue()->async([&, index, seconds] {
                took[index] = seconds;
                ++finished;
            });
        });
    }
    ASSERT_TRUE(waitForCount(finished, int(cases.size())));
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_GE(took[index], cases[index].delay) << cases[index].name;
    }
}

TEST(QueueTest, SerialAfterKeepsTheQueueSerial) {
    auto queue = makeSerialQueue("test.serial-after");
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    int finished = 0;
    constexpr int kCount = 200;
    for (int index = 0; index < kCount; ++index) {
        auto block = [&] {
            if (inside.fetch_add(1) != 0) {
                overlapped = true;
            }
            // Yielding between the add and the subtract widens the window in which an overlapping
            // block would be noticed.
            std::this_thread::yield();
            inside.fetch_sub(1);
            mainQueue()->async([&] { ++finished; });
        };
        if (index % 2 == 0) {
            queue->async(block);
        } else {
            // Odd blocks are delayed by 0 to 6 ms: index 13 waits 6 ms and index 7 waits 0.
            // Delayed blocks thus come due among the immediate ones and must still not overlap
            // them.
            queue->after(0.001 * (index % 7), block);
        }
    }
    ASSERT_TRUE(waitForCount(finished, kCount));
    EXPECT_FALSE(overlapped);
}

TEST(QueueTest, OnceRunsItsBlockOnceAcrossThreads) {
    std::once_flag flag;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&] { once(flag, [&] { ++runs; }); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(runs.load(), 1);
}

TEST(QueueTest, MainQueueIsOneSharedQueue) {
    EXPECT_EQ(mainQueue(), mainQueue());
    EXPECT_EQ(globalQueue(Priority::Low), globalQueue(Priority::Low));
    EXPECT_NE(globalQueue(Priority::Low), globalQueue(Priority::High));
}

} // namespace
} // namespace dispatch
