#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/views/ImageView.h"

#include <map>
#include <memory>
#include <optional>

namespace ui {

/// A control that picks a value between a minimum and a maximum with a thumb dragged along a track.
/// The value is always within the limits. Dragging sends ValueChanged as the value moves (continuous)
/// or once when the drag ends; setting the value from code sends nothing.
class Slider : public Control {
public:
    /// The thumb's size when no thumb image is set.
    static constexpr float kDefaultThumbSize = 28;
    static constexpr double kValueAnimationDuration = 0.2;

    static std::shared_ptr<Slider> create(const graphics::Rect& frame = {});
    explicit Slider(const graphics::Rect& frame = {});

    float value() const { return value_; }
    void setValue(float value, bool animated = false);
    float minimumValue() const { return minimumValue_; }
    /// Raises the maximum when it would be below; the value is clamped.
    void setMinimumValue(float minimum);
    float maximumValue() const { return maximumValue_; }
    /// Lowers the minimum when it would be above; the value is clamped.
    void setMaximumValue(float maximum);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    void setThumbImage(graphics::ImagePtr image, unsigned state);
    /// The state's own image, else the Normal one (nullptr when neither is set).
    graphics::ImagePtr thumbImageForState(unsigned state) const;
    graphics::ImagePtr currentThumbImage() const { return thumbImageForState(state()); }

    /// None: the platform's default track colours.
    const std::optional<graphics::Color>& minimumTrackTintColor() const { return minimumTrackTintColor_; }
    void setMinimumTrackTintColor(std::optional<graphics::Color> color);
    const std::optional<graphics::Color>& maximumTrackTintColor() const { return maximumTrackTintColor_; }
    void setMaximumTrackTintColor(std::optional<graphics::Color> color);

    // Drag input in the slider's coordinates, as the window delivers it. The thumb moves with the drag
    // from where it was (it does not jump to the touch). False when the slider takes no touches.
    bool beginTrackingAt(graphics::Point point);
    void continueTrackingAt(graphics::Point point);
    void endTracking();
    bool isTracking() const { return tracking_; }

    /// Made on first use.
    std::shared_ptr<ImageView> thumbView();

    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;

protected:
    void stateDidChange() override;

private:
    float clamped(float value) const;
    graphics::Size thumbSize() const;
    float trackLength() const;
    void makeSubviewsIfNeeded();
    void updateAppearance();

    float value_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
    bool continuous_ = true;
    std::map<unsigned, graphics::ImagePtr> thumbImages_;
    std::optional<graphics::Color> minimumTrackTintColor_;
    std::optional<graphics::Color> maximumTrackTintColor_;
    std::shared_ptr<View> minimumTrackView_;
    std::shared_ptr<View> maximumTrackView_;
    std::shared_ptr<ImageView> thumbView_;
    graphics::Point trackingStartPoint_;
    float trackingStartValue_ = 0;
    bool tracking_ = false;
};

} // namespace ui
