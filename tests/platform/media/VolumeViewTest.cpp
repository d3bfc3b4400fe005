/*
 * Checks that the volume view's slider and the shared player's volume follow each other in both
 * directions. The player outlives each test, so SetUp puts its volume at 0.5 and TearDown returns
 * it to 1.
 */
#include "platform/media/VolumeView.h"

#include "platform/media/StreamPlayer.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using media::StreamPlayer;

// Wide enough that the track (width minus the thumb) is 200 points long.
const graphics::Rect kFrame(0, 0, 200 + ui::Slider::kDefaultThumbSize, 40);

class VolumeViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1); }

    void SetUp() override {
        // Set before the view is created, so the first test can show that a new slider takes over
        // the player's present volume.
        StreamPlayer::shared()->setVolume(0.5f);
        view_ = media::VolumeView::create(kFrame);
        // Leaves `slider_` null when no subview matches, so the tests assert it before use.
        for (const auto& subview : view_->subviews())
            if (subview->description().find("MPVolumeSlider") != std::string::npos)
                slider_ = std::dynamic_pointer_cast<ui::Slider>(subview);
    }

    void TearDown() override { StreamPlayer::shared()->setVolume(1); }

    std::shared_ptr<media::VolumeView> view_;
    std::shared_ptr<ui::Slider> slider_;
};

TEST_F(VolumeViewTest, HoldsOneVolumeSliderNamedByItsClass) {
    EXPECT_NE(view_->description().find("MPVolumeView"), std::string::npos) << view_->description();
    ASSERT_EQ(view_->subviews().size(), 1u);
    ASSERT_TRUE(slider_) << view_->subviews()[0]->description();
    EXPECT_FLOAT_EQ(slider_->value(), 0.5f);
}

TEST_F(VolumeViewTest, DraggingTheSliderSetsThePlayersVolume) {
    ASSERT_TRUE(slider_);
    // The drag covers 150 - 100 = 50 points of the 200-point track, a quarter of the range, so the
    // volume goes from 0.5 to 0.75.
    ASSERT_TRUE(slider_->beginTrackingAt({100, 20}));
    slider_->continueTrackingAt({150, 20});
    slider_->endTracking();
    EXPECT_FLOAT_EQ(StreamPlayer::shared()->volume(), 0.75f);
}

TEST_F(VolumeViewTest, PlayerVolumeChangesMoveTheSlider) {
    ASSERT_TRUE(slider_);
    StreamPlayer::shared()->setVolume(0.2f);
    EXPECT_FLOAT_EQ(slider_->value(), 0.2f);
}

TEST_F(VolumeViewTest, SliderOutlivesItsViewAndStaysBound) {
    ASSERT_TRUE(slider_);
    view_.reset();
    slider_->setValue(0.3f);
    // The action is sent by hand to play the part of a user's change, after the view is gone and
    // `slider_` still holds the slider.
    slider_->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    EXPECT_FLOAT_EQ(StreamPlayer::shared()->volume(), 0.3f);
}

} // namespace
