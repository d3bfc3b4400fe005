#pragma once

#include <functional>
#include <string>

namespace radio {

/// Receives the radio code's diagnostic lines (without line end).
using DebugLogSink = std::function<void(const std::string& line)>;

/// Prints one diagnostic line while debug logging is on (the build setting `debugLoggingEnabled`).
void debugLog(const std::string& line);

/// Sends the lines to `sink` instead of stdout (an empty sink restores stdout); returns the previous sink.
/// Tests capture the lines with it.
DebugLogSink setDebugLogSink(DebugLogSink sink);

/// Overrides the build setting at run time, so tests can check both ways; returns the previous state.
bool setDebugLoggingEnabled(bool enabled);

} // namespace radio
