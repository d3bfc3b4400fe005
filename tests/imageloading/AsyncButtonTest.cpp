/*
 * Drives AsyncButton against the local HTTPS server and checks which image each control state ends
 * up with. The fixture tests start loads with setImageURL, then pump the main loop, since results
 * only show up while it runs. They wait either for a picture of the expected size or, through
 * waitForSlowAnswers, for the delayed reply to have had its chance to arrive. The final test uses
 * no server and checks the button's entry in the class registry.
 */
#include "imageloading/AsyncButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controls/Control.h"
#include "tests/imageloading/ImageServerFixture.h"

#include <gtest/gtest.h>

namespace imageloading_test {
namespace {

using imageloading::AsyncButton;
using ui::ControlState;

class AsyncButtonTest : public ImageServerFixture {
protected:
    std::shared_ptr<AsyncButton> button_ = AsyncButton::create({0, 0, 60, 30});
    graphics::ImagePtr placeholder_ = solidImage(1, 1, 1);
};

TEST_F(AsyncButtonTest, EachStateGetsItsOwnResult) {
    auto earlier = solidImage(7, 7, 7);
    // Gives Highlighted an image of its own, so that the failed load has something to clear and
    // the wait below can see it go.
    button_->setImage(earlier, ControlState::Highlighted);
    button_->setImageURL(url("image.png"), placeholder_, ControlState::Normal);
    button_->setImageURL(url("error.html"), placeholder_, ControlState::Highlighted);
    EXPECT_EQ(button_->imageForState(ControlState::Normal), nullptr) << "the placeholder is not shown";

    // The 4 × 3 size can only be the downloaded picture, as the placeholder is 1 × 1. Waiting for
    // it first keeps the last comparison from matching two nulls.
    ASSERT_TRUE(runUntil(
        [&] { return sameSize(button_->imageForState(ControlState::Normal), kFastWidth, kFastHeight); }));
    // A failed load clears the state's own image, so the state falls back to the Normal one.
    ASSERT_TRUE(runUntil([&] { return button_->imageForState(ControlState::Highlighted) != earlier; }));
    EXPECT_EQ(button_->imageForState(ControlState::Highlighted),
              button_->imageForState(ControlState::Normal));
}

TEST_F(AsyncButtonTest, TheResultOfAnEarlierURLIsDropped) {
    button_->setImageURL(url("slow.png"), nullptr, ControlState::Normal);
    button_->setImageURL(url("image.png"), nullptr, ControlState::Normal);
    ASSERT_TRUE(runUntil(
        [&] { return sameSize(button_->imageForState(ControlState::Normal), kFastWidth, kFastHeight); }));
    // The slow reply comes about 0.5 s after its request, well after the fast picture. Without
    // this wait the check would run before a stale 2 × 5 picture could replace the 4 × 3 one.
    waitForSlowAnswers(1);
    EXPECT_TRUE(sameSize(button_->imageForState(ControlState::Normal), kFastWidth, kFastHeight));
}

TEST_F(AsyncButtonTest, NoURLKeepsTheImageAndDropsTheLoadUnderWay) {
    auto current = solidImage(7, 7, 7);
    button_->setImage(current, ControlState::Normal);
    button_->setImageURL(url("slow.png"), nullptr, ControlState::Normal);
    button_->setImageURL(std::nullopt, nullptr, ControlState::Normal);
    waitForSlowAnswers(1);
    EXPECT_EQ(button_->imageForState(ControlState::Normal), current);
}

TEST_F(AsyncButtonTest, AButtonReleasedBeforeItsResultIsNotTouched) {
    std::weak_ptr<AsyncButton> weakButton = button_;
    button_->setImageURL(url("slow.png"), nullptr, ControlState::Normal);
    button_.reset();
    // The fixture held the only other owner, so expiry here shows that the pending load does not
    // keep the button alive.
    EXPECT_TRUE(weakButton.expired());
    waitForSlowAnswers(1);
}

TEST(AsyncButtonClassTest, IsAButtonOfTheRegistry) {
    imageloading::registerImageLoadingClasses();
    auto& registry = foundation::ClassRegistry::shared();
    auto button = registry.create("AsyncButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(std::dynamic_pointer_cast<AsyncButton>(button));
    EXPECT_TRUE(registry.respondsToSelector(*button, "setImageURL:placeholderImage:forState:"));
    EXPECT_TRUE(registry.respondsToSelector(*button, "setTitle:")) << "the button's properties stay";
}

} // namespace
} // namespace imageloading_test
