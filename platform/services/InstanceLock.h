#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace services {

/// One player per user, with or without a session bus: a lock file in the user's runtime folder
/// (`XDG_RUNTIME_DIR`), held while the player runs, and a socket beside it on which a later launch asks
/// the running player to raise its window. The lock goes with the process, however it ends.
class InstanceLock {
public:
    enum class Claim {
        Taken,         ///< this process is the player; raise requests are answered from now on
        Raised,        ///< another player holds the lock and has been asked to raise its window
        HeldElsewhere, ///< another player holds the lock but did not answer
        Unavailable,   ///< no runtime folder, or the lock cannot be made: nothing is known of others
    };

    /// `folder` is where the lock and the socket live (`runtimeFolder()` for the player).
    explicit InstanceLock(std::string folder);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    /// Releases the lock and removes the socket.
    ~InstanceLock();

    /// `$XDG_RUNTIME_DIR`; empty when it is unset or not absolute.
    static std::string runtimeFolder();

    /// Takes the lock, or asks its holder to raise its window. `raise` is called on the main queue for each
    /// request of a later launch while this one holds the lock.
    Claim claim(std::function<void()> raise);

private:
    bool listen();
    void answerRequests();
    void answer(int connection);
    Claim askHolderToRaise() const;

    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::atomic<bool> closing_{false};
    std::function<void()> raise_;
    std::thread listener_;
};

} // namespace services
