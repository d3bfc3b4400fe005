// Values shared between threads: each thread may change its own copy of one parsed document, and many
// threads may read one value at once. Run under ThreadSanitizer, these catch a copy-on-write that decides
// to change a list in place while another thread still reads it.
#include "json/JSON.h"
#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using json::JSON;

constexpr int kThreads = 4;

JSON catalogue() {
    std::string text = "{\"station\":[";
    for (int i = 0; i < 20; ++i) {
        text += (i ? "," : "");
        text += "{\"name\":\"Station " + std::to_string(i) +
                " with a name too long for a short text\",\"tags\":[1,2,3],\"rate\":" + std::to_string(i) +
                "}";
    }
    return JSON::initWithData(text + "]}");
}

// Starts `body(thread)` on every thread at the same moment and waits for all of them.
template <typename Body> void onThreadsAtOnce(Body body) {
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&start, &body, thread] {
            start.arrive_and_wait();
            body(thread);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST(JSONThreadsTest, CopiesChangedOnDifferentThreadsStayApart) {
    const JSON expected = catalogue();
    for (int round = 0; round < 500; ++round) {
        // The copies are the only holders, so the last one to let go of a shared list may change it in place.
        std::vector<JSON> copies(kThreads, catalogue());
        onThreadsAtOnce([&copies](int thread) {
            JSON& mine = copies[thread];
            mine.setSubscriptPath("station", thread, "tags", 0, JSON(100 + thread));
            mine.setSubscriptPath("station", thread, "name", JSON("renamed"));
            mine.setSubscriptPath("added", JSON(thread));
        });
        for (int thread = 0; thread < kThreads; ++thread) {
            SCOPED_TRACE(thread);
            const JSON& mine = copies[thread];
            EXPECT_EQ(mine.subscriptPath("station", thread, "tags", 0).intValue(), 100 + thread);
            EXPECT_EQ(mine.subscriptPath("station", thread, "name").stringValue(), "renamed");
            EXPECT_EQ(mine.subscriptPath("added").intValue(), thread);
            for (int other = 0; other < kThreads; ++other) {
                if (other != thread) {
                    EXPECT_EQ(mine.subscriptPath("station", other), expected.subscriptPath("station", other));
                }
            }
        }
    }
}

TEST(JSONThreadsTest, ManyThreadsReadOneValue) {
    const JSON shared = catalogue();
    const JSON expected = catalogue();
    std::vector<int> mismatches(kThreads, 0);
    onThreadsAtOnce([&](int thread) {
        for (int round = 0; round < 200; ++round) {
            JSON copy = shared;
            std::vector<JSON> stations = copy.subscriptPath("station").arrayValue();
            for (std::size_t i = 0; i < stations.size(); ++i) {
                if (stations[i].subscriptPath("rate").intValue() != static_cast<std::int64_t>(i))
                    ++mismatches[thread];
            }
            if (!(copy == expected) || shared.description().empty())
                ++mismatches[thread];
        }
    });
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

} // namespace
