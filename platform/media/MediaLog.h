#pragma once

#include <functional>
#include <string>

namespace media {

/// Receives the media layer's debug lines (a stream that fails, a missing session bus).
using LogSink = std::function<void(const std::string& line)>;

/// The media layer's debug output: silent until the caller, in debug mode, installs a sink.
class MediaLog {
public:
    /// Empty turns the output off again. The sink is called on the main thread.
    static void setSink(LogSink sink);
    static void write(const std::string& line);
};

} // namespace media
