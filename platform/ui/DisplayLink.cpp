#include "platform/ui/DisplayLink.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/AnimationDriver.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/ViewAnimation.h"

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
    auto handle = std::make_shared<Ticker>(std::move(ticker));
    tickers_.push_back({handle});
    return handle;
}

void DisplayLink::runTickers(double now) {
    // Tickers may add tickers; those run from the next step on.
    const std::vector<TickerEntry> current = tickers_;
    std::vector<const Ticker*> finished;
    for (const TickerEntry& entry : current) {
        if (std::shared_ptr<Ticker> ticker = entry.ticker.lock()) {
            if (!(*ticker)(now)) {
                finished.push_back(ticker.get());
            }
        }
    }
    std::erase_if(tickers_, [&](const TickerEntry& entry) {
        const std::shared_ptr<Ticker> ticker = entry.ticker.lock();
        return !ticker || std::find(finished.begin(), finished.end(), ticker.get()) != finished.end();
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
        scheduleFrame();
    }
}

bool DisplayLink::needsStep() const {
    return graphics::AnimationDriver::shared().needsTick() || ViewAnimation::needsTick() ||
           !tickers_.empty() || hasPendingLayout();
}

void DisplayLink::scheduleFrame() {
    // One wake-up per frame keeps the loop turning; the step itself runs as the turn's observer.
    if (!frameScheduled_) {
        frameScheduled_ = true;
        dispatch::mainQueue()->after(kFrameInterval, [] { DisplayLink::shared().frameScheduled_ = false; });
    }
}

} // namespace ui
