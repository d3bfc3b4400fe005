#pragma once

namespace graphics {

/// The time base of layer animations: monotonic seconds. Tests replace it process-wide by a manual
/// clock that only moves when told, so animation results are exact and instant.
class MediaClock {
public:
    /// Seconds of the system's monotonic clock, or the manual clock's time while one is set.
    static double now();

    /// Switches to a manual clock standing at `time`.
    static void setManual(double time);
    /// Moves the manual clock on by `seconds` (no effect on the system clock).
    static void advance(double seconds);
    static void restoreSystem();
    static bool isManual();
};

} // namespace graphics
