#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

/// A view that shows an image (or its highlighted image) in its layer, or plays a list of images as
/// frames on the media clock.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const graphics::Rect& frame = {});
    /// Sized to the image (zero size without one).
    static std::shared_ptr<ImageView> createWithImage(graphics::ImagePtr image,
                                                      graphics::ImagePtr highlightedImage = nullptr);
    explicit ImageView(const graphics::Rect& frame = {});
    explicit ImageView(graphics::ImagePtr image, graphics::ImagePtr highlightedImage = nullptr);
    ~ImageView() override;

    const graphics::ImagePtr& image() const { return image_; }
    void setImage(graphics::ImagePtr image);
    const graphics::ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(graphics::ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // Frame animation.
    const std::vector<graphics::ImagePtr>& animationImages() const { return animationImages_; }
    /// Setting the images stops a running animation.
    void setAnimationImages(std::vector<graphics::ImagePtr> images);
    /// Seconds for one pass over the images; 0 means 1/30 s per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double duration) { animationDuration_ = duration; }
    /// Passes to play; 0 means forever.
    std::int64_t animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(std::int64_t count) { animationRepeatCount_ = count; }
    /// Starts from the first image at the media clock's current time; nothing without images.
    void startAnimating();
    void stopAnimating();
    /// True from startAnimating until stopAnimating or the last pass has ended (by the media clock).
    bool isAnimating() const;

    /// The image shown at the media clock's current time: the animation's frame while it runs, else the
    /// highlighted image when highlighted and set, else the image.
    graphics::ImagePtr displayedImage() const;

    /// The image's size, or the current size without an image.
    graphics::Size sizeThatFits(graphics::Size size) const override;

private:
    double effectiveAnimationDuration() const;
    double frameDuration() const;
    /// Whole frames shown from the start until `time`.
    std::uint64_t framesBefore(double time) const;
    std::optional<std::size_t> frameIndexAt(double time) const;
    /// When the image after the one shown at `time` is due; none when nothing animates.
    std::optional<double> nextFrameTime(double time) const;
    graphics::ImagePtr stillImage() const;
    /// Puts the shown image into the layer; false once the animation has ended.
    bool updateContents();

    graphics::ImagePtr image_;
    graphics::ImagePtr highlightedImage_;
    std::vector<graphics::ImagePtr> animationImages_;
    double animationDuration_ = 0;
    std::int64_t animationRepeatCount_ = 0;
    std::optional<double> animationStart_;
    // The frame ticker's handle; dropping it ends the ticking.
    std::shared_ptr<void> ticker_;
    bool highlighted_ = false;
};

} // namespace ui
