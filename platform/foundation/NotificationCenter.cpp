#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace foundation {

struct NotificationCenter::Observer {
    // The sender is held weakly and matched by address only while it lives, so a new object at the
    // same address never receives another's notifications.
    std::weak_ptr<void> sender;
    const void* senderAddress = nullptr;
    dispatch::QueuePtr queue;
    std::function<void(const Notification&)> block;
    const void* registration = nullptr; // what its token points at
    std::atomic<bool> active{true};

    bool matches(const Notification& notification) const {
        if (!senderAddress) {
            return true;
        }
        auto living = sender.lock();
        return living && living.get() == notification.sender.get();
    }
    void deliver(const Notification& notification) const {
        if (active.load()) {
            block(notification);
        }
    }
};

struct NotificationCenter::State {
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Observer>>> observersByName;

    void remove(const std::string& name, const std::shared_ptr<Observer>& observer) {
        observer->active = false;
        std::lock_guard lock(mutex);
        auto found = observersByName.find(name);
        if (found == observersByName.end()) {
            return;
        }
        std::erase(found->second, observer);
        if (found->second.empty()) {
            observersByName.erase(found);
        }
    }

    /// The observer whose token points at `registration`, or empty.
    std::shared_ptr<Observer> find(const void* registration, std::string& name) {
        std::lock_guard lock(mutex);
        for (const auto& [observedName, observers] : observersByName) {
            for (const auto& observer : observers) {
                if (observer->registration == registration) {
                    name = observedName;
                    return observer;
                }
            }
        }
        return {};
    }
};

/// What a token points at: removes its observer when the last copy goes. It holds the centre weakly
/// so a token may outlive a centre made for a test.
class NotificationCenter::Registration {
public:
    Registration(std::weak_ptr<State> state, std::string name, std::shared_ptr<Observer> observer)
        : state_(std::move(state)), name_(std::move(name)), observer_(std::move(observer)) {}
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { remove(); }

    void remove() {
        observer_->active = false;
        if (auto state = state_.lock()) {
            state->remove(name_, observer_);
        }
    }

private:
    std::weak_ptr<State> state_;
    std::string name_;
    std::shared_ptr<Observer> observer_;
};

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: tokens and posts may come from other threads while the process exits.
    static auto* center = new NotificationCenter();
    return *center;
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter::Token NotificationCenter::addObserver(std::string name, std::shared_ptr<void> sender,
                                                          dispatch::QueuePtr queue,
                                                          std::function<void(const Notification&)> block) {
    auto observer = std::make_shared<Observer>();
    observer->sender = sender;
    observer->senderAddress = sender.get();
    observer->queue = std::move(queue);
    observer->block = std::move(block);
    auto registration = std::make_shared<Registration>(state_, name, observer);
    observer->registration = registration.get();
    std::lock_guard lock(state_->mutex);
    state_->observersByName[std::move(name)].push_back(std::move(observer));
    return registration;
}

void NotificationCenter::removeObserver(const Token& token) {
    // Looked up rather than cast: a token from another centre, or any other pointer, is simply not found.
    if (!token) {
        return;
    }
    std::string name;
    if (auto observer = state_->find(token.get(), name)) {
        state_->remove(name, observer);
    }
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> receivers;
    {
        std::lock_guard lock(state_->mutex);
        auto found = state_->observersByName.find(notification.name);
        if (found == state_->observersByName.end()) {
            return;
        }
        receivers = found->second;
    }
    // Observers are called outside the lock: they may post, add observers or remove themselves.
    for (const auto& observer : receivers) {
        if (!observer->active.load() || !observer->matches(notification)) {
            continue;
        }
        if (observer->queue) {
            observer->queue->async([observer, notification] { observer->deliver(notification); });
        } else {
            observer->deliver(notification);
        }
    }
}

void NotificationCenter::post(std::string name, std::shared_ptr<void> sender, Dictionary userInfo) {
    post(Notification{std::move(name), std::move(sender), std::move(userInfo)});
}

} // namespace foundation
