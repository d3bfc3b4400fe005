#pragma once

#include "animation/MotionImageView.h"
#include "styled/LayerStyling.h"

#include <memory>

namespace styled {

/// An animatable image view whose layer border and corners storyboards set by name. The corner radius
/// does not clip the image by itself.
class StyledImageView : public BorderStyling<animation::MotionImageView> {
public:
    static std::shared_ptr<StyledImageView> create(const graphics::Rect& frame = {}) {
        return std::make_shared<StyledImageView>(frame);
    }
    /// Sized to the image.
    static std::shared_ptr<StyledImageView> createWithImage(graphics::ImagePtr image,
                                                            graphics::ImagePtr highlightedImage = nullptr) {
        return std::make_shared<StyledImageView>(std::move(image), std::move(highlightedImage));
    }
    explicit StyledImageView(const graphics::Rect& frame = {}) : BorderStyling(frame) {}
    explicit StyledImageView(graphics::ImagePtr image, graphics::ImagePtr highlightedImage = nullptr)
        : BorderStyling(std::move(image), std::move(highlightedImage)) {}
};

} // namespace styled
