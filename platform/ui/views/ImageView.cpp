/*
 * Shows a still image or a timed sequence of images by setting the layer's contents. The frame is
 * not stored: it is worked out from the media clock and the animation's start time whenever it is
 * needed, so late or skipped steps do not slow the sequence. A paced ticker on the display link
 * calls updateContents when the next frame is due and stops once no frame is left, which also
 * brings the still image back.
 */
#include "platform/ui/views/ImageView.h"

#include "platform/graphics/MediaClock.h"
#include "platform/ui/views/DisplayLink.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kDefaultFrameDuration = 1.0 / 30;

graphics::Rect frameForImage(const graphics::ImagePtr& image) {
    return image ? graphics::Rect{{0, 0}, image->size()} : graphics::Rect{};
}
} // namespace

std::shared_ptr<ImageView> ImageView::create(const graphics::Rect& frame) {
    return std::make_shared<ImageView>(frame);
}

std::shared_ptr<ImageView> ImageView::createWithImage(graphics::ImagePtr image,
                                                      graphics::ImagePtr highlightedImage) {
    return std::make_shared<ImageView>(std::move(image), std::move(highlightedImage));
}

ImageView::ImageView(const graphics::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(graphics::ImagePtr image, graphics::ImagePtr highlightedImage)
    : View(frameForImage(image)), image_(std::move(image)), highlightedImage_(std::move(highlightedImage)) {
    setUserInteractionEnabled(false);
    // The image setters refresh the layer themselves; a constructor that fills the fields directly
    // has to do it here.
    updateContents();
}

ImageView::~ImageView() = default;

void ImageView::setImage(graphics::ImagePtr image) {
    image_ = std::move(image);
    updateContents();
}

void ImageView::setHighlightedImage(graphics::ImagePtr image) {
    highlightedImage_ = std::move(image);
    updateContents();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateContents();
}

void ImageView::setAnimationImages(std::vector<graphics::ImagePtr> images) {
    // Stops first, while the old list is still in place, so that no running animation indexes into
    // the new one.
    stopAnimating();
    animationImages_ = std::move(images);
}

double ImageView::effectiveAnimationDuration() const {
    return animationDuration_ > 0 ? animationDuration_
                                  : kDefaultFrameDuration * static_cast<double>(animationImages_.size());
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) {
        return;
    }
    animationStart_ = graphics::MediaClock::now();
    updateContents();
    // The view owns the ticker's handle, and the handle owns the closure; a strong pointer here
    // would form a cycle and keep the view alive.
    std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(weak_from_this().lock());
    // Steps come only when the next image is due, not every display frame.
    ticker_ = DisplayLink::shared().addPacedTicker([weak](double now) -> std::optional<double> {
        const std::shared_ptr<ImageView> view = weak.lock();
        // updateContents runs before the check can end the ticker, so the step that finds the last
        // pass over also puts the still image back.
        if (!view || !view->updateContents()) {
            return std::nullopt;
        }
        return view->nextFrameTime(now);
    });
}

void ImageView::stopAnimating() {
    if (!animationStart_) {
        return;
    }
    // The start time must be cleared before updateContents, which would otherwise still find a
    // frame to show.
    animationStart_.reset();
    ticker_.reset();
    updateContents();
}

double ImageView::frameDuration() const {
    // Divides by the number of images, so callers must make sure that the list is not empty.
    return effectiveAnimationDuration() / static_cast<double>(animationImages_.size());
}

std::uint64_t ImageView::framesBefore(double time) const {
    // A step at the time a frame is due shows that frame, whatever the rounding of the sum.
    constexpr double kRoundingSlack = 1e-9;
    // Reads the start time unchecked; frameIndexAt tests it first. Times before the start count as
    // the start.
    const double elapsed = std::max(0.0, time - *animationStart_);
    return static_cast<std::uint64_t>(std::floor(elapsed / frameDuration() + kRoundingSlack));
}

std::optional<std::size_t> ImageView::frameIndexAt(double time) const {
    if (!animationStart_ || animationImages_.empty()) {
        return std::nullopt;
    }
    const std::uint64_t frames = framesBefore(time);
    const auto count = animationImages_.size();
    // With 3 images and 2 repeats the animation ends at frame 6; until then frame 4 shows image 4
    // % 3 = 1. A count of zero or less never ends.
    if (animationRepeatCount_ > 0 && frames >= count * static_cast<std::uint64_t>(animationRepeatCount_)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(frames % count);
}

std::optional<double> ImageView::nextFrameTime(double time) const {
    if (!frameIndexAt(time)) {
        return std::nullopt;
    }
    // The frame after the one shown, which is also where the last pass ends.
    return *animationStart_ + static_cast<double>(framesBefore(time) + 1) * frameDuration();
}

bool ImageView::isAnimating() const {
    return frameIndexAt(graphics::MediaClock::now()).has_value();
}

graphics::ImagePtr ImageView::stillImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

graphics::ImagePtr ImageView::displayedImage() const {
    const std::optional<std::size_t> index = frameIndexAt(graphics::MediaClock::now());
    return index ? animationImages_[*index] : stillImage();
}

bool ImageView::updateContents() {
    const std::optional<std::size_t> index = frameIndexAt(graphics::MediaClock::now());
    layer()->setContents(index ? animationImages_[*index] : stillImage());
    return index.has_value();
}

graphics::Size ImageView::sizeThatFits(graphics::Size size) const {
    // Measures the still image even while an animation runs, so the frames do not affect the size.
    if (const graphics::ImagePtr shown = stillImage()) {
        return shown->size();
    }
    return View::sizeThatFits(size);
}

} // namespace ui
