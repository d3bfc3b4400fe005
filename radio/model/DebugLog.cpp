/*
 * Writes diagnostic lines to stdout or to a replacement sink, behind a run-time switch that is
 * checked before the lock is taken, so disabled logging costs little.
 */
#include "radio/model/DebugLog.h"

#include "radio/app/Configuration.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace radio {
namespace {

std::atomic<bool> enabled{Configuration::debugLoggingEnabled};

// The lock also keeps lines from different threads whole.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugLogSink& currentSink() {
    static DebugLogSink sink;
    return sink;
}

} // namespace

void debugLog(const std::string& line) {
    if (!enabled.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // The sink runs with the lock held, so it must not call debugLog or setDebugLogSink
        // itself: the mutex is not recursive.
        currentSink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

DebugLogSink setDebugLogSink(DebugLogSink sink) {
    std::lock_guard lock(sinkMutex());
    std::swap(currentSink(), sink);
    return sink;
}

bool setDebugLoggingEnabled(bool isEnabled) {
    return enabled.exchange(isEnabled);
}

} // namespace radio
