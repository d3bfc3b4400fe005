#pragma once

#include "animation/Motionable.h"
#include "platform/ui/views/ImageView.h"

#include <memory>

namespace animation {

/// An image view that plays the named presets and curves.
class MotionImageView : public Motionable<ui::ImageView> {
public:
    static std::shared_ptr<MotionImageView> create(const graphics::Rect& frame = {}) {
        return std::make_shared<MotionImageView>(frame);
    }
    /// Sized to the image, as the platform image view is.
    static std::shared_ptr<MotionImageView> createWithImage(graphics::ImagePtr image,
                                                            graphics::ImagePtr highlightedImage = nullptr) {
        return std::make_shared<MotionImageView>(std::move(image), std::move(highlightedImage));
    }
    explicit MotionImageView(const graphics::Rect& frame = {}) : Motionable(frame) {}
    explicit MotionImageView(graphics::ImagePtr image, graphics::ImagePtr highlightedImage = nullptr)
        : Motionable(std::move(image), std::move(highlightedImage)) {}
};

} // namespace animation
