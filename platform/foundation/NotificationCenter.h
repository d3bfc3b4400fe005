#pragma once

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace foundation {

/// One posted event: its name, the object that posted it (may be empty) and extra values.
struct Notification {
    std::string name;
    std::shared_ptr<void> sender;
    Dictionary userInfo;
};

/// Delivers posted notifications to the observers of their name (and sender).
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;
    ~NotificationCenter();

    using Token = std::shared_ptr<void>; // the observer is removed when the last copy of the token goes

    /// `sender` empty = any sender. `queue` empty = called on the posting thread; else async on that queue.
    /// Once the observer is removed no new call of `block` starts, even for posts already on their way.
    [[nodiscard]] Token addObserver(std::string name, std::shared_ptr<void> sender, dispatch::QueuePtr queue,
                                    std::function<void(const Notification&)> block);
    void removeObserver(const Token& token);
    void post(const Notification& notification); // any thread
    void post(std::string name, std::shared_ptr<void> sender = {}, Dictionary userInfo = {});

private:
    struct State;
    struct Observer;
    class Registration;

    std::shared_ptr<State> state_;
};

} // namespace foundation
