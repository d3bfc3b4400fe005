// Runs from a folder whose resources folder has no station list.
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "radio/model/DataManager.h"
#include "tests/radio/model/DebugLogCapture.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// A search with rfind from position 0 can match only at the start of the line.
bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST(DataManagerWithoutBundledCatalogue, CallsNothingAndReportsTheUnreadableFile) {
    dispatch::RunLoop& loop = dispatch::RunLoop::main();
    // Stops the test if the folder does hold a list, because success would then be called rightly.
    ASSERT_FALSE(foundation::Bundle::mainBundle().pathForResource("stations", "json"));
    DataManagerSettings settings;
    settings.useBundledStationList = true;
    settings.stationListURL = "https://127.0.0.1:1/api/stations";
    DataManagerSettings previous = DataManager::setSettings(settings);

    // Takes both ways to the bundled list: through the settings and directly.
    for (bool throughFetch : {true, false}) {
        DebugLogCapture capture;
        // Shared, so a late closure still has a valid flag, and atomic, so it may be set from
        // another thread.
        auto called = std::make_shared<std::atomic<bool>>(false);
        auto success = [called](foundation::Data) { *called = true; };
        if (throughFetch)
            DataManager::fetchStationList(success);
        else
            DataManager::readBundledStationList(success);
        EXPECT_TRUE(loop.runUntil(
            [&] { return hasLineStartingWith(capture.lines(), "Cannot read the bundled station list"); },
            5.0));
        // Gives a late success call or a second line time to show up before both are ruled out.
        loop.runFor(0.1);
        EXPECT_FALSE(*called);
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    DataManager::setSettings(previous);
}

} // namespace
