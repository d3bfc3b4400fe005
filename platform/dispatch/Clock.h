#pragma once

#include <chrono>
#include <cmath>

namespace dispatch {

using Clock = std::chrono::steady_clock;

/// The point `seconds` from now, rounded up so a block never runs early. Negative or NaN means now;
/// very long waits are clamped so the arithmetic cannot overflow.
inline Clock::time_point deadlineAfter(double seconds) {
    constexpr double kLongestWait = 100.0 * 365 * 24 * 3600;
    auto now = Clock::now();
    if (!(seconds > 0)) {
        return now;
    }
    seconds = std::fmin(seconds, kLongestWait);
    return now + std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace dispatch
