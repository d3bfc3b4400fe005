#pragma once

#include "platform/ui/views/AttributedString.h"

#include <map>
#include <optional>

namespace ui {

/// Title attributes by control state (ControlState bits). Setting a state replaces its whole set.
class StateTextAttributes {
public:
    void set(const TextAttributes& attributes, unsigned state) { byState_[state] = attributes; }
    /// None when the state was never set.
    std::optional<TextAttributes> forState(unsigned state) const {
        auto found = byState_.find(state);
        return found == byState_.end() ? std::nullopt : std::optional<TextAttributes>(found->second);
    }
    void clear() { byState_.clear(); }

private:
    std::map<unsigned, TextAttributes> byState_;
};

} // namespace ui
