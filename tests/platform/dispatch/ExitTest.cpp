#include "platform/dispatch/Queue.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace dispatch {
namespace {

std::atomic<bool> blockFinished{false};
std::atomic<bool> laterBlockRan{false};

// Registered before the pool exists, so it runs after the pool's own exit step, where statics would go.
void reportWhatRan() {
    ::_exit(blockFinished && !laterBlockRan ? 0 : 1);
}

void exitWhileABlockRuns() {
    std::atexit(reportWhatRan);
    globalQueue()->async([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        blockFinished = true;
        globalQueue()->async([] { laterBlockRan = true; });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::exit(0);
}

TEST(ProcessExitTest, ABlockStillRunningFinishesBeforeStaticsGoAndNoneStartsAfter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileABlockRuns(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace dispatch
