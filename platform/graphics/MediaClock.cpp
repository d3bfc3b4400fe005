/*
 * Supplies the time from the monotonic clock, or from a shared manual value while the flag is set.
 */
#include "platform/graphics/MediaClock.h"

#include <atomic>
#include <ctime>

namespace graphics {

namespace {
std::atomic<bool> manual{false};
std::atomic<double> manualTime{0};

double systemTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
} // namespace

double MediaClock::now() {
    return manual.load() ? manualTime.load() : systemTime();
}

void MediaClock::setManual(double time) {
    // Stored before the flag, so a thread that sees the manual clock also sees its new time.
    manualTime.store(time);
    manual.store(true);
}

void MediaClock::advance(double seconds) {
    double current = manualTime.load();
    // A failed exchange reloads current, so concurrent advances all add up.
    while (!manualTime.compare_exchange_weak(current, current + seconds)) {
    }
}

void MediaClock::restoreSystem() {
    manual.store(false);
}

bool MediaClock::isManual() {
    return manual.load();
}

} // namespace graphics
