#pragma once

#include <memory>
#include <string>

namespace foundation {

/// Base of every object the class registry can make by name, set by key and send actions to
/// (views, view controllers, delegates, engines).
class RuntimeObject : public std::enable_shared_from_this<RuntimeObject> {
public:
    virtual ~RuntimeObject() = default;

    /// The registered name of this object's dynamic class; "" when that class is not registered.
    std::string className() const;
    /// True when the object's class or a base registered `selector` (a method, action or property setter).
    bool respondsToSelector(const std::string& selector) const;
};

} // namespace foundation
