#include "platform/dispatch/Queue.h"

#include "platform/dispatch/ThreadPool.h"

#include <array>
#include <deque>

namespace dispatch {

namespace {

/// One priority of the shared pool.
class GlobalQueue final : public Queue {
public:
    GlobalQueue(Priority priority, std::string label) : priority_(priority), label_(std::move(label)) {}

    void async(Block block) override { ThreadPool::shared().submit(priority_, std::move(block)); }
    void after(double seconds, Block block) override {
        ThreadPool::shared().schedule(seconds, globalQueue(priority_), std::move(block));
    }
    const std::string& label() const override { return label_; }

private:
    const Priority priority_;
    const std::string label_;
};

/// Runs its blocks one after another on the pool. While blocks wait, a drain job is on the pool and
/// holds the queue alive, so dropping the last handle loses nothing.
class SerialQueue final : public Queue, public std::enable_shared_from_this<SerialQueue> {
public:
    explicit SerialQueue(std::string label) : label_(std::move(label)) {}

    void async(Block block) override {
        bool startDrain = false;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(block));
            startDrain = !draining_;
            draining_ = true;
        }
        if (startDrain) {
            scheduleDrain();
        }
    }
    void after(double seconds, Block block) override {
        ThreadPool::shared().schedule(seconds, shared_from_this(), std::move(block));
    }
    const std::string& label() const override { return label_; }

private:
    // A bounded batch per job keeps one busy queue from holding a worker forever.
    static constexpr int kBlocksPerDrain = 16;

    void scheduleDrain() {
        ThreadPool::shared().submit(Priority::Default, [self = shared_from_this()] { self->drain(); });
    }

    void drain() {
        for (int count = 0; count < kBlocksPerDrain; ++count) {
            Block block;
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty()) {
                    draining_ = false;
                    return;
                }
                block = std::move(pending_.front());
                pending_.pop_front();
            }
            block();
        }
        scheduleDrain();
    }

    const std::string label_;
    std::mutex mutex_;
    std::deque<Block> pending_;
    bool draining_ = false;
};

} // namespace

QueuePtr globalQueue(Priority priority) {
    // Never destroyed: pool threads may still reach them while the process exits.
    static const auto* queues = new std::array<QueuePtr, 4>{
        std::make_shared<GlobalQueue>(Priority::High, "zemo-wave.global.high"),
        std::make_shared<GlobalQueue>(Priority::Default, "zemo-wave.global.default"),
        std::make_shared<GlobalQueue>(Priority::Low, "zemo-wave.global.low"),
        std::make_shared<GlobalQueue>(Priority::Background, "zemo-wave.global.background"),
    };
    return (*queues)[static_cast<std::size_t>(priority)];
}

QueuePtr makeSerialQueue(std::string label) {
    return std::make_shared<SerialQueue>(std::move(label));
}

void once(std::once_flag& flag, const Block& block) {
    std::call_once(flag, block);
}

} // namespace dispatch
