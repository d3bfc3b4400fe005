/*
 * Sends each line to the installed sink, or to stderr when none is set, with one mutex guarding
 * the sink.
 */
#include "platform/media/MediaLog.h"

#include <cstdio>
#include <mutex>

namespace media {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

} // namespace

void MediaLog::setSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void MediaLog::write(const std::string& line) {
    LogSink sink;
    {
        std::lock_guard lock(sinkMutex());
        // Copied so that the call below runs unlocked: a sink may itself call write or setSink
        // without deadlocking.
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace media
