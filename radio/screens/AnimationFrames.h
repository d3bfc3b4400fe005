#pragma once

#include "platform/graphics/Image.h"

#include <vector>

/// The frames of the equaliser-bars animation.
class AnimationFrames {
public:
    AnimationFrames() = delete;

    /// "NowPlayingBars-" 0, 1, 2, 3, 2, 1, skipping images the resources lack; a new list every call.
    static std::vector<graphics::ImagePtr> nowPlayingFrames();
};
