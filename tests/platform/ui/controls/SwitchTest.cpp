/*
 * Checks that a switch reports ValueChanged when input toggles it, but not when code or a
 * storyboard key sets it, and that its thumb and background follow the state. An action that
 * raises a local counter tells the two apart.
 */
#include "platform/ui/controls/Switch.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/storyboard/UIKitTableClasses.h"

#include <gtest/gtest.h>
#include <memory>

namespace ui {
namespace {

TEST(SwitchTest, OnlyAToggleByInputSendsValueChanged) {
    auto toggle = Switch::create({10, 10, 200, 200});
    // Only the origin passed to create is used; the size is fixed at 51 by 31, whatever was asked
    // for.
    EXPECT_EQ(toggle->frame(), graphics::Rect(10, 10, 51, 31));
    int changes = 0;
    toggle->addAction([&](const ControlPtr&) { ++changes; }, ControlEvents::ValueChanged);

    toggle->setOn(true, true);
    toggle->setOn(false);
    EXPECT_EQ(changes, 0);

    toggle->toggleFromInput();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    toggle->toggleFromInput();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 2);

    toggle->setEnabled(false);
    toggle->toggleFromInput();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 2);
}

TEST(SwitchTest, TheThumbSitsAtTheSideOfTheState) {
    auto toggle = Switch::create();
    toggle->setOnTintColor(graphics::Color::white());
    // The thumb keeps a gap of 2 points on either side: its left edge is at 2 when off, its right
    // edge at 51 - 2 = 49 when on.
    EXPECT_EQ(toggle->thumbView()->frame().minX(), 2);
    toggle->setOn(true);
    EXPECT_EQ(toggle->thumbView()->frame().maxX(), 49);
    EXPECT_EQ(toggle->backgroundColor(), graphics::Color::white());
}

TEST(SwitchTest, StoryboardKeySetsTheStateWithoutAnAction) {
    registerUIKitTableClasses();
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    auto toggle = std::dynamic_pointer_cast<Switch>(registry.create("UISwitch"));
    ASSERT_NE(toggle, nullptr);
    int changes = 0;
    toggle->addAction([&](const ControlPtr&) { ++changes; }, ControlEvents::ValueChanged);
    EXPECT_EQ(registry.setValueForKey(*toggle, "on", foundation::Number::withBool(true)), nullptr);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace ui
