#pragma once

#include "platform/dispatch/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

/// The display tick of the main run loop: once per turn, after the turn's blocks, it lays out the
/// marked view trees, advances layer and view animations and frame tickers (image view frames), then
/// calls the painter when a layer changed. While something animates it keeps the loop turning at the
/// frame rate; while only paced tickers wait, it sleeps until the first of them is due; idle, it asks for
/// nothing. Installed on the main run loop on first use. Main thread only.
class DisplayLink {
public:
    static constexpr double kFrameInterval = 1.0 / 60;

    static DisplayLink& shared();

    /// One display step, as the run loop's per-turn observer runs it.
    void step();
    /// True while an animation, a frame ticker or a layout waits for a step.
    bool needsStep() const;
    /// Seconds from media time `now` until the next step is wanted, as the loop then sleeps: a frame
    /// while something animates every frame, else until the first paced ticker is due.
    double nextStepDelay(double now) const;

    /// Called with the media time on every step; returns false when it wants no more steps. Dropping
    /// the returned handle removes it.
    using Ticker = std::function<bool(double now)>;
    [[nodiscard]] std::shared_ptr<void> addTicker(Ticker ticker);
    /// Called with the media time on the first step at or after the time it last asked for (the next
    /// step at first); returns the media time it next wants a step at, or none when it wants no more.
    /// Dropping the returned handle removes it.
    using PacedTicker = std::function<std::optional<double>(double now)>;
    [[nodiscard]] std::shared_ptr<void> addPacedTicker(PacedTicker ticker);

    /// Paints the layer tree; called after a step in which some layer changed or animated.
    void setPainter(std::function<void()> painter) { painter_ = std::move(painter); }

private:
    DisplayLink();
    void runTickers(double now);
    void scheduleFrame(double delay);

    struct TickerEntry {
        std::weak_ptr<PacedTicker> ticker;
        std::optional<double> due;
    };
    std::vector<TickerEntry> tickers_;
    std::function<void()> painter_;
    std::uint64_t paintedChangeCount_ = 0;
    std::optional<dispatch::Clock::time_point> frameScheduledFor_;
};

/// Lays out every view tree that has a view marked by setNeedsLayout. The display step runs it.
void runPendingLayout();
/// True while some view marked by setNeedsLayout waits for the layout pass.
bool hasPendingLayout();

} // namespace ui
