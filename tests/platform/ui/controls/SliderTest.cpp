/*
 * Checks how a slider keeps its value within its limits, picks a thumb image and turns a drag into
 * values and ValueChanged actions. The tests call beginTrackingAt, continueTrackingAt and
 * endTracking directly, in that order, with points in the slider's own coordinates. The last test
 * creates the slider by its class name and sets it through registry keys, as a storyboard would.
 */
#include "platform/ui/controls/Slider.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/storyboard/UIKitTableClasses.h"

#include <gtest/gtest.h>
#include <memory>

namespace ui {
namespace {

graphics::ImagePtr image(int side) {
    return graphics::Image::withPixels(side, side, std::vector<std::uint32_t>(side * side, 0xFFFFFFFF));
}

TEST(SliderTest, TheValueStaysWithinTheLimits) {
    struct Case {
        float minimum;
        float maximum;
        float set;
        float expected;
    };
    for (const Case& c : std::vector<Case>{
             {0, 1, 0.25f, 0.25f},
             {0, 1, 2, 1},
             {0, 1, -1, 0},
             {-10, 10, -20, -10},
         }) {
        auto slider = Slider::create({0, 0, 200, 31});
        // The limits go in first, because setValue clamps against the limits that hold at that
        // moment.
        slider->setMinimumValue(c.minimum);
        slider->setMaximumValue(c.maximum);
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }

    auto slider = Slider::create();
    slider->setValue(0.5f);
    // A minimum raised above the value takes the value along, from 0.5 to 0.8.
    slider->setMinimumValue(0.8f);
    EXPECT_EQ(slider->value(), 0.8f);
    // A maximum below the minimum pulls the minimum down with it, and the value too: both go from
    // 0.8 to 0.2, so minimum, value and maximum stay in order.
    slider->setMaximumValue(0.2f);
    EXPECT_EQ(slider->minimumValue(), 0.2f);
    EXPECT_EQ(slider->value(), 0.2f);
}

TEST(SliderTest, AStateWithoutItsOwnThumbShowsTheNormalOne) {
    auto slider = Slider::create({0, 0, 200, 31});
    EXPECT_EQ(slider->thumbImageForState(ControlState::Normal), nullptr);
    const graphics::ImagePtr normal = image(20);
    const graphics::ImagePtr highlighted = image(24);
    slider->setThumbImage(normal, ControlState::Normal);
    EXPECT_EQ(slider->thumbImageForState(ControlState::Highlighted), normal);
    EXPECT_EQ(slider->thumbImageForState(ControlState::Disabled), normal);
    slider->setThumbImage(highlighted, ControlState::Highlighted);
    EXPECT_EQ(slider->thumbImageForState(ControlState::Highlighted), highlighted);

    // Tracking puts the slider in the highlighted state, which selects the other thumb until
    // endTracking.
    ASSERT_TRUE(slider->beginTrackingAt({10, 15}));
    EXPECT_EQ(slider->currentThumbImage(), highlighted);
    EXPECT_EQ(slider->thumbView()->image(), highlighted);
    slider->endTracking();
    EXPECT_EQ(slider->thumbView()->image(), normal);
}

TEST(SliderTest, DraggingMovesTheValueAndSendsValueChanged) {
    // 228 points wide with the 28-point default thumb: 200 points of travel.
    auto slider = Slider::create({0, 0, 228, 31});
    int changes = 0;
    slider->addAction([&](const ControlPtr&) { ++changes; }, ControlEvents::ValueChanged);
    ASSERT_TRUE(slider->beginTrackingAt({10, 15}));
    // The value follows the distance from the point of grabbing: 110 - 10 = 100 of 200 points is
    // 0.5. Centring the thumb under the finger instead would give (110 - 14) / 200 = 0.48.
    slider->continueTrackingAt({110, 15});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    slider->continueTrackingAt({500, 15});
    EXPECT_EQ(slider->value(), 1);
    // The value is already at its maximum, so this move sends nothing, and neither does the
    // release. The two changes come from the moves to 110 and 500.
    slider->continueTrackingAt({600, 15});
    slider->endTracking();
    EXPECT_EQ(changes, 2);

    slider->setContinuous(false);
    changes = 0;
    // At value 1 the thumb spans x 200 to 228, so this grabs its left edge. With continuous off,
    // the two moves stay silent and the release sends one action for both.
    ASSERT_TRUE(slider->beginTrackingAt({200, 15}));
    slider->continueTrackingAt({180, 15});
    slider->continueTrackingAt({160, 15});
    EXPECT_EQ(changes, 0);
    slider->endTracking();
    EXPECT_EQ(changes, 1);

    slider->setValue(0.3f);
    EXPECT_EQ(changes, 1);
    slider->setEnabled(false);
    EXPECT_FALSE(slider->beginTrackingAt({10, 15}));
}

TEST(SliderTest, StoryboardKeys) {
    registerUIKitTableClasses();
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    auto slider = std::dynamic_pointer_cast<Slider>(registry.create("UISlider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(registry.setValueForKey(*slider, "maximumValue", foundation::Number::withDouble(10)), nullptr);
    // Must follow maximumValue: the default maximum is 1, and 7 would be cut to it. A null result
    // from setValueForKey means that the key was accepted.
    EXPECT_EQ(registry.setValueForKey(*slider, "value", foundation::Number::withDouble(7)), nullptr);
    EXPECT_EQ(slider->value(), 7);
}

} // namespace
} // namespace ui
