/*
 * Shows the placeholder at once, then swaps in the picture when the shared loader delivers it. The
 * stored URL identifies the current request: setURL replaces it before fetching, and
 * showLoadedImage ignores a result whose text differs. Views are touched on the main queue only
 * after a hop, since the loader can report from other queues.
 */
#include "imageloading/AsyncImageView.h"

#include "imageloading/ImageLoader.h"
#include "platform/dispatch/Queue.h"

#include <utility>

namespace imageloading {

std::shared_ptr<AsyncImageView> AsyncImageView::create(const graphics::Rect& frame) {
    return std::make_shared<AsyncImageView>(frame);
}

std::shared_ptr<AsyncImageView> AsyncImageView::createWithImage(graphics::ImagePtr image,
                                                                graphics::ImagePtr highlightedImage) {
    return std::make_shared<AsyncImageView>(std::move(image), std::move(highlightedImage));
}

AsyncImageView::AsyncImageView(const graphics::Rect& frame) : ImageView(frame) {}

AsyncImageView::AsyncImageView(graphics::ImagePtr image, graphics::ImagePtr highlightedImage)
    : ImageView(std::move(image), std::move(highlightedImage)) {}

void AsyncImageView::setURL(std::optional<foundation::URL> url) {
    url_ = std::move(url);
    // Replacing the old picture right away keeps a reused view from showing it under the new URL.
    setImage(placeholderImage_);
    if (!url_)
        return;
    // A weak pointer lets the view go while its fetch runs; the result then has nowhere to go and
    // is dropped.
    std::weak_ptr<foundation::RuntimeObject> weakSelf = weak_from_this();
    ImageLoader::defaultLoader().fetchImage(
        url_->absoluteString(), [weakSelf](graphics::ImagePtr image, const std::string& urlString) {
            auto self = std::static_pointer_cast<AsyncImageView>(weakSelf.lock());
            if (!self)
                return;
            // Moved into the block: should it be the last reference, the view then goes on the main thread.
            dispatch::mainQueue()->async([self = std::move(self), image = std::move(image), urlString] {
                self->showLoadedImage(image, urlString);
            });
        });
}

void AsyncImageView::setURL(std::optional<foundation::URL> url, graphics::ImagePtr placeholderImage) {
    // The placeholder goes first because setURL displays it immediately; in the other order the
    // previous one would show during loading.
    setPlaceholderImage(std::move(placeholderImage));
    setURL(std::move(url));
}

void AsyncImageView::showLoadedImage(const graphics::ImagePtr& image, const std::string& urlString) {
    // An empty URL means the request was withdrawn while loading, so its picture must not appear.
    if (!url_ || url_->absoluteString() != urlString)
        return;
    setImage(image ? image : placeholderImage_);
}

} // namespace imageloading
