#include "platform/ui/views/DisplayLink.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/AnimationDriver.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/ViewAnimation.h"

#include <algorithm>

namespace ui {

DisplayLink& DisplayLink::shared() {
    // Never destroyed: the run loop keeps calling it until the process ends.
    static DisplayLink* link = new DisplayLink();
    return *link;
}

DisplayLink::DisplayLink() {
    dispatch::RunLoop::main().addBeforeSleepObserver([] { DisplayLink::shared().step(); });
}

std::shared_ptr<void> DisplayLink::addTicker(Ticker ticker) {
    // Wanting a step at the time it ran in means wanting the very next one.
    return addPacedTicker([ticker = std::move(ticker)](double now) -> std::optional<double> {
        return ticker(now) ? std::optional<double>(now) : std::nullopt;
    });
}

std::shared_ptr<void> DisplayLink::addPacedTicker(PacedTicker ticker) {
    auto handle = std::make_shared<PacedTicker>(std::move(ticker));
    tickers_.push_back({handle, std::nullopt});
    return handle;
}

void DisplayLink::runTickers(double now) {
    // Tickers may add tickers; those run from the next step on.
    struct Outcome {
        const PacedTicker* ticker;
        std::optional<double> due;
    };
    std::vector<Outcome> outcomes;
    const std::vector<TickerEntry> current = tickers_;
    for (const TickerEntry& entry : current) {
        if (entry.due && *entry.due > now) {
            continue;
        }
        if (std::shared_ptr<PacedTicker> ticker = entry.ticker.lock()) {
            outcomes.push_back({ticker.get(), (*ticker)(now)});
        }
    }
    std::erase_if(tickers_, [&](TickerEntry& entry) {
        const std::shared_ptr<PacedTicker> ticker = entry.ticker.lock();
        if (!ticker) {
            return true;
        }
        const auto ran = std::find_if(outcomes.begin(), outcomes.end(),
                                      [&](const Outcome& outcome) { return outcome.ticker == ticker.get(); });
        if (ran == outcomes.end()) {
            return false;
        }
        entry.due = ran->due;
        return !ran->due;
    });
}

void DisplayLink::step() {
    runPendingLayout();
    const double now = graphics::MediaClock::now();
    graphics::AnimationDriver& driver = graphics::AnimationDriver::shared();
    if (driver.needsTick()) {
        driver.tick(now);
    }
    ViewAnimation::tick(now);
    runTickers(now);
    // Running animations change what is shown without changing any model.
    const std::uint64_t changes = graphics::Layer::globalChangeCount();
    if (painter_ && (changes != paintedChangeCount_ || driver.needsTick())) {
        paintedChangeCount_ = changes;
        painter_();
    }
    if (needsStep()) {
        scheduleFrame(nextStepDelay(graphics::MediaClock::now()));
    }
}

bool DisplayLink::needsStep() const {
    return graphics::AnimationDriver::shared().needsTick() || ViewAnimation::needsTick() ||
           !tickers_.empty() || hasPendingLayout();
}

double DisplayLink::nextStepDelay(double now) const {
    if (graphics::AnimationDriver::shared().needsTick() || ViewAnimation::needsTick() || hasPendingLayout()) {
        return kFrameInterval;
    }
    std::optional<double> firstDue;
    for (const TickerEntry& entry : tickers_) {
        const double due = entry.due.value_or(now);
        firstDue = firstDue ? std::min(*firstDue, due) : due;
    }
    // A ticker due already ran in this step and wants the next frame.
    return firstDue && *firstDue > now ? *firstDue - now : kFrameInterval;
}

void DisplayLink::scheduleFrame(double delay) {
    // One wake-up per wanted step keeps the loop turning; the step itself runs as the turn's observer.
    // A wake-up already on its way soon enough will do.
    const dispatch::Clock::time_point deadline = dispatch::deadlineAfter(delay);
    if (frameScheduledFor_ && *frameScheduledFor_ <= deadline) {
        return;
    }
    frameScheduledFor_ = deadline;
    dispatch::mainQueue()->after(delay, [deadline] {
        DisplayLink& link = DisplayLink::shared();
        if (link.frameScheduledFor_ == deadline) {
            link.frameScheduledFor_.reset();
        }
    });
}

} // namespace ui
