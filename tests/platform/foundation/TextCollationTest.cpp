/*
 * Checks two ways of comparing UTF-8 text: canonical comparison, which treats equivalent Unicode
 * spellings as the same, and literal comparison, which does not. The last test runs the canonical
 * one on several threads at once.
 */
#include "platform/foundation/TextCollation.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using foundation::compareCanonically;
using foundation::compareLiteral;
using foundation::ComparisonResult;

TEST(TextCollation, OnlyCanonicalEquivalentsAreTheSame) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "cafe\xCC\x81", true},            // precomposed é vs e + combining acute
        {"\xC3\x85", "\xE2\x84\xAB", true},               // Å vs the angstrom sign
        {"q\xCC\xA3\xCC\x87", "q\xCC\x87\xCC\xA3", true}, // combining marks in either canonical order
        {"a", "A", false},
        {"e", "\xC3\xA9", false},
        {"\xEF\xAC\x81", "fi", false}, // the ligature is only compatibly equal
        {"", "", true},
    };
    for (const Case& c : cases) {
        // Both argument orders are tried, so a comparison that normalizes only one side would be
        // caught.
        EXPECT_EQ(compareCanonically(c.a, c.b) == ComparisonResult::Same, c.same) << c.a << " / " << c.b;
        EXPECT_EQ(compareCanonically(c.b, c.a) == ComparisonResult::Same, c.same) << c.b << " / " << c.a;
    }
    EXPECT_EQ(compareCanonically("a", "b"), ComparisonResult::Ascending);
    EXPECT_EQ(compareCanonically("b", "a"), ComparisonResult::Descending);
    // After the shared "caf", byte C3 meets the letter e (65), so the precomposed spelling sorts
    // later. Comparing as signed chars would reverse this.
    EXPECT_EQ(compareLiteral("caf\xC3\xA9", "cafe\xCC\x81"), ComparisonResult::Descending);
    EXPECT_EQ(compareLiteral("abc", "abc"), ComparisonResult::Same);
}

TEST(TextCollation, WorksOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    // One slot per thread, sized up front and never resized, so the threads share no element and
    // need no lock.
    std::vector<int> same(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([&same, t] {
            for (int i = 0; i < 500; ++i)
                same[t] += compareCanonically("caf\xC3\xA9", "cafe\xCC\x81") == ComparisonResult::Same;
        });
    }
    // All threads must finish before the plain int counts are read.
    for (std::thread& thread : threads)
        thread.join();
    for (int count : same)
        EXPECT_EQ(count, 500);
}
