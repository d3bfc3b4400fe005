#pragma once

#include <cstdint>
#include <optional>

namespace ui {

/// The look of a navigation or tool bar.
enum class BarStyle : std::int64_t { Default = 0, Black = 1 };

/// Process-wide appearance of navigation bars: values set here apply to every bar shown afterwards.
/// Main thread only, like the bars themselves.
class NavigationBarAppearance {
public:
    static NavigationBarAppearance& appearance();

    /// None until set; a bar then keeps its own style.
    std::optional<BarStyle> barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    void reset() { barStyle_.reset(); }

private:
    NavigationBarAppearance() = default;

    std::optional<BarStyle> barStyle_;
};

} // namespace ui
