#pragma once

#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/AnimationDriver.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/application/Application.h"

#include <functional>
#include <gtest/gtest.h>

namespace animation::testing {

inline constexpr double kWatchdogSeconds = 5;
inline constexpr double kStartTime = 1000;

/// Pumps the main queue (and the display tick) until `predicate` holds; false when the watchdog fires.
inline bool pumpUntil(const std::function<bool()>& predicate) {
    return dispatch::RunLoop::main().runUntil(predicate, kWatchdogSeconds);
}

/// Moves the manual media clock on and lets ended animations report.
inline void advanceClock(double seconds) {
    graphics::MediaClock::advance(seconds);
    graphics::AnimationDriver::shared().tick(graphics::MediaClock::now());
}

/// Every test runs on a manual media clock with the application active.
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphics::MediaClock::setManual(kStartTime);
        ui::Application::sharedApplication()->setApplicationState(ui::ApplicationState::Active);
    }
    void TearDown() override {
        // Let animations of this test end and their completions run before the next test.
        advanceClock(3600);
        dispatch::RunLoop::main().runFor(0.01);
        graphics::MediaClock::restoreSystem();
    }

    static double now() { return graphics::MediaClock::now(); }
};

inline graphics::Point centerOf(const graphics::Rect& rect) {
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

} // namespace animation::testing
