#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <vector>

namespace ui {

/// A spinner: twelve spokes fading round a circle that turn while animating. Hidden while stopped.
class ActivityIndicatorView : public View {
public:
    static constexpr float kSize = 20;
    /// One full turn takes this long.
    static constexpr double kTurnDuration = 1.0;

    static std::shared_ptr<ActivityIndicatorView> create(const graphics::Rect& frame = {{0, 0},
                                                                                        {kSize, kSize}});
    explicit ActivityIndicatorView(const graphics::Rect& frame = {{0, 0}, {kSize, kSize}});

    const graphics::Color& color() const { return color_; }
    void setColor(const graphics::Color& color);

    bool isAnimating() const { return animating_; }
    /// Shows the spinner and turns it, from where it stands.
    void startAnimating();
    void stopAnimating();

    void layoutSubviews() override;

private:
    void makeSpokesIfNeeded();

    graphics::Color color_ = graphics::Color::white();
    std::vector<graphics::LayerPtr> spokes_;
    bool animating_ = false;
};

} // namespace ui
