#pragma once

#include "platform/foundation/URL.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/ImageView.h"

#include <memory>
#include <optional>
#include <string>

namespace imageloading {

/// An image view that shows the picture at its URL through the shared image loader, and its placeholder
/// while the picture loads or when loading fails. Main thread.
class AsyncImageView : public ui::ImageView {
public:
    static std::shared_ptr<AsyncImageView> create(const graphics::Rect& frame = {});
    static std::shared_ptr<AsyncImageView> createWithImage(graphics::ImagePtr image,
                                                           graphics::ImagePtr highlightedImage = nullptr);
    explicit AsyncImageView(const graphics::Rect& frame = {});
    explicit AsyncImageView(graphics::ImagePtr image, graphics::ImagePtr highlightedImage = nullptr);

    const graphics::ImagePtr& placeholderImage() const { return placeholderImage_; }
    /// Stored only; shown at the next load or failure.
    void setPlaceholderImage(graphics::ImagePtr image) { placeholderImage_ = std::move(image); }

    const std::optional<foundation::URL>& url() const { return url_; }
    /// Shows the placeholder and, for a URL, starts loading its picture; results of earlier URLs are dropped.
    void setURL(std::optional<foundation::URL> url);
    /// Sets the placeholder, then the URL.
    void setURL(std::optional<foundation::URL> url, graphics::ImagePtr placeholderImage);

private:
    /// Main queue: applies a loaded result unless the view has moved on to another URL since.
    void showLoadedImage(const graphics::ImagePtr& image, const std::string& urlString);

    graphics::ImagePtr placeholderImage_;
    std::optional<foundation::URL> url_;
};

} // namespace imageloading
