/*
 * Keeps the single first-responder slot and moves it between responders, while remote-control
 * events walk from responder to responder through nextResponder until one overrides the handler or
 * the chain ends. The slot has no lock.
 */
#include "platform/ui/application/Responder.h"

namespace ui {

namespace {

std::weak_ptr<Responder>& currentFirstResponder() {
    static std::weak_ptr<Responder> responder;
    return responder;
}

} // namespace

Responder::~Responder() = default;

bool Responder::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The old holder resigns before the slot is overwritten, so its override still sees itself as
    // first responder. Its return value is not consulted.
    if (auto previous = firstResponder())
        previous->resignFirstResponder();
    // The slot is weak, so an object no shared_ptr owns cannot take it.
    auto self = std::dynamic_pointer_cast<Responder>(weak_from_this().lock());
    if (!self)
        return false;
    currentFirstResponder() = self;
    return true;
}

bool Responder::resignFirstResponder() {
    // Resigning without holding the focus leaves the current holder in place.
    if (isFirstResponder())
        currentFirstResponder().reset();
    return true;
}

bool Responder::isFirstResponder() const {
    auto current = currentFirstResponder().lock();
    return current && current.get() == this;
}

void Responder::remoteControlReceivedWithEvent(const RemoteControlEvent& event) {
    if (std::shared_ptr<Responder> next = nextResponder())
        next->remoteControlReceivedWithEvent(event);
}

std::shared_ptr<Responder> firstResponder() {
    return currentFirstResponder().lock();
}

} // namespace ui
