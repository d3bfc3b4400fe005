#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace dispatch {

using Block = std::function<void()>;

/// A queue runs blocks; every block handed to it runs exactly once.
class Queue {
public:
    virtual ~Queue() = default;
    virtual void async(Block block) = 0;
    /// Runs `block` after `seconds` (never earlier).
    virtual void after(double seconds, Block block) = 0;
    virtual const std::string& label() const = 0;
};

using QueuePtr = std::shared_ptr<Queue>;

/// Order in which the shared pool picks up waiting blocks: High first, Background last.
enum class Priority { High, Default, Low, Background };

/// Drained by the main run loop, on the main thread, in FIFO order.
QueuePtr mainQueue();
/// The shared thread pool at one priority; blocks may run concurrently.
QueuePtr globalQueue(Priority priority = Priority::Default);
/// One block at a time, in FIFO order, on the pool.
QueuePtr makeSerialQueue(std::string label);
/// True on the thread that runs the main run loop: the process's first thread.
bool isMainThread();
/// One-time initialisation.
void once(std::once_flag& flag, const Block& block);

} // namespace dispatch
