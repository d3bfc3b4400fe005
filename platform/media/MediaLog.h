#pragma once

#include <functional>
#include <string>

namespace media {

/// Receives the media layer's debug lines (a stream that fails, a missing session bus).
using LogSink = std::function<void(const std::string& line)>;

/// The media layer's lines for the user (a stream that fails, a missing session bus): on stderr unless a
/// sink is installed.
class MediaLog {
public:
    /// Empty sends the lines to stderr again. The sink is called on the main thread.
    static void setSink(LogSink sink);
    static void write(const std::string& line);
};

} // namespace media
