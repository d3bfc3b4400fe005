#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/controls/StateTextAttributes.h"

#include <optional>

namespace ui {

/// Process-wide appearance of tab bars: a tint set here reaches every tab bar shown afterwards.
/// Main thread only, like the bars.
class TabBarAppearance {
public:
    static TabBarAppearance& appearance();

    /// None until set; a bar then keeps its own tint.
    const std::optional<graphics::Color>& tintColor() const { return tintColor_; }
    void setTintColor(const graphics::Color& color) { tintColor_ = color; }
    void reset() { tintColor_.reset(); }

private:
    TabBarAppearance() = default;

    std::optional<graphics::Color> tintColor_;
};

/// Process-wide appearance of tab bar items: title attributes per state that reach every item shown
/// afterwards, where the item has none of its own for that state. Main thread only.
class TabBarItemAppearance {
public:
    static TabBarItemAppearance& appearance();

    /// Replaces the whole set of `state`.
    void setTitleTextAttributes(const TextAttributes& attributes, unsigned state) {
        attributes_.set(attributes, state);
    }
    std::optional<TextAttributes> titleTextAttributesForState(unsigned state) const {
        return attributes_.forState(state);
    }
    const StateTextAttributes& titleTextAttributes() const { return attributes_; }
    void reset() { attributes_.clear(); }

private:
    TabBarItemAppearance() = default;

    StateTextAttributes attributes_;
};

} // namespace ui
