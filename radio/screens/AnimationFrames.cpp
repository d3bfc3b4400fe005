#include "radio/screens/AnimationFrames.h"

#include "platform/ui/views/ImageNamed.h"

#include <string>

std::vector<graphics::ImagePtr> AnimationFrames::nowPlayingFrames() {
    // Up and back down again, so the bars loop without a jump.
    constexpr int kSteps[] = {0, 1, 2, 3, 2, 1};
    std::vector<graphics::ImagePtr> frames;
    for (int step : kSteps) {
        if (auto image = ui::imageNamed("NowPlayingBars-" + std::to_string(step)))
            frames.push_back(std::move(image));
    }
    return frames;
}
