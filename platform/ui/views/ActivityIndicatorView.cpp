/*
 * Draws a spinner from rounded spoke layers and turns it by rotating the view's own layer. The
 * spokes are created at the first start, given their geometry in layoutSubviews, and kept after a
 * stop for the next start. Starting and stopping keep the visibility, the animation and animating_
 * in step.
 */
#include "platform/ui/views/ActivityIndicatorView.h"

#include "platform/graphics/Animation.h"
#include "platform/graphics/TimingFunction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ui {

namespace {

constexpr int kSpokeCount = 12;
constexpr const char* kTurnAnimationKey = "turn";
// The spoke at the top is opaque; the ones behind it fade to this.
constexpr float kTrailingOpacity = 0.2f;

} // namespace

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(const graphics::Rect& frame) {
    return std::make_shared<ActivityIndicatorView>(frame);
}

ActivityIndicatorView::ActivityIndicatorView(const graphics::Rect& frame) : View(frame) {
    // Matches animating_ being false at first; startAnimating shows the view.
    setHidden(true);
    setUserInteractionEnabled(false);
}

void ActivityIndicatorView::setColor(const graphics::Color& color) {
    // Kept as well as applied, since spokes made later take their colour from it.
    color_ = color;
    for (const graphics::LayerPtr& spoke : spokes_)
        spoke->setBackgroundColor(color);
}

void ActivityIndicatorView::makeSpokesIfNeeded() {
    if (!spokes_.empty())
        return;
    for (int i = 0; i < kSpokeCount; ++i) {
        graphics::LayerPtr spoke = graphics::Layer::create();
        spoke->setBackgroundColor(color_);
        // Dividing by kSpokeCount - 1 makes the ends exact: spoke 0 has opacity 1, spoke 1 about
        // 0.93 and spoke 11 0.2.
        spoke->setOpacity(1 - (1 - kTrailingOpacity) * static_cast<float>(i) / (kSpokeCount - 1));
        layer()->addSublayer(spoke);
        spokes_.push_back(spoke);
    }
    // New spokes have no size or position until layoutSubviews runs.
    setNeedsLayout();
}

void ActivityIndicatorView::startAnimating() {
    makeSpokesIfNeeded();
    setHidden(false);
    // Tested after unhiding, so a repeated call still shows the view but does not add the turn
    // again.
    if (animating_)
        return;
    animating_ = true;
    auto turn = graphics::BasicAnimation::animationWithKeyPath("transform.rotation");
    turn->setByValue(2 * std::numbers::pi_v<float>);
    turn->setAdditive(true);
    turn->setDuration(kTurnDuration);
    turn->setRepeatCount(std::numeric_limits<float>::infinity());
    turn->setTimingFunction(graphics::TimingFunction::linear());
    layer()->addAnimation(turn, kTurnAnimationKey);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    layer()->removeAnimationForKey(kTurnAnimationKey);
    setHidden(true);
}

void ActivityIndicatorView::layoutSubviews() {
    const graphics::Rect area = bounds();
    const float side = std::min(area.width(), area.height());
    const float width = std::max(1.0f, side / 10);
    const float length = side * 0.28f;
    const graphics::Point centre{area.midX(), area.midY()};
    for (std::size_t i = 0; i < spokes_.size(); ++i) {
        // Spoke 0 points up; the others follow anticlockwise, so the turn (clockwise) leads with it.
        const float angle = -2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSpokeCount;
        const graphics::LayerPtr& spoke = spokes_[i];
        spoke->setBounds({0, 0, width, length});
        spoke->setCornerRadius(width / 2);
        // The anchor lies below the spoke, at the centre of the circle, so rotation swings the
        // spoke round it. With side 20 the length is 5.6 and the anchor 1.786 lengths down, which
        // is 10 points: the tip touches the edge and the inner end stays 4.4 from the centre.
        spoke->setAnchorPoint({0.5f, 1.0f + (side / 2 - length) / length});
        spoke->setPosition(centre);
        spoke->setTransform(graphics::Transform3D::makeRotation(angle, 0, 0, 1));
    }
}

} // namespace ui
