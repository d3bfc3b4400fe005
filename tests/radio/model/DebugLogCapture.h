#pragma once

#include "platform/dispatch/RunLoop.h"
#include "radio/model/DebugLog.h"

#include <mutex>
#include <string>
#include <vector>

/// Collects the radio code's debug lines for the life of the object (debug logging switched on meanwhile).
class DebugLogCapture {
public:
    DebugLogCapture() : wasEnabled_(radio::setDebugLoggingEnabled(true)) {
        previous_ = radio::setDebugLogSink([this](const std::string& line) {
            {
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
            }
            // A test waiting in the main loop for a line looks again.
            dispatch::RunLoop::main().wakeUp();
        });
    }
    ~DebugLogCapture() {
        radio::setDebugLogSink(std::move(previous_));
        radio::setDebugLoggingEnabled(wasEnabled_);
    }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    radio::DebugLogSink previous_;
    bool wasEnabled_;
};
