#pragma once

namespace media {

/// libmpv, loaded when the stream player first needs it instead of by the dynamic loader before main:
/// its 160-odd libraries would hold up the window's first frame. The functions of its client API that
/// the player calls are defined here, with their own names, and go to the loaded library; creating a
/// player fails (no handle) when the library cannot be loaded. Thread-safe.
class MpvLibrary {
public:
    /// Loads the library unless that was done; false when it cannot be loaded (said once in the media log).
    static bool load();
    /// Starts loading it on a worker thread, so that the first stream finds it ready.
    static void loadInBackground();
};

} // namespace media
