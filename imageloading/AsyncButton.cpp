/*
 * Remembers the requested URL for each control state and has the shared loader fetch its image in
 * the background. The URL is recorded before the fetch starts, and each result is compared with it
 * on the main queue. A late answer to a replaced or removed request therefore changes nothing.
 */
#include "imageloading/AsyncButton.h"

#include "imageloading/ImageLoader.h"
#include "platform/dispatch/Queue.h"

#include <utility>

namespace imageloading {

std::shared_ptr<AsyncButton> AsyncButton::create(const graphics::Rect& frame) {
    return std::make_shared<AsyncButton>(frame);
}

AsyncButton::AsyncButton(const graphics::Rect& frame) : Button(frame) {}

void AsyncButton::setImageURL(std::optional<foundation::URL> url, graphics::ImagePtr placeholderImage,
                              unsigned state) {
    if (url)
        imageURL_.insert_or_assign(state, *url);
    else
        imageURL_.erase(state);
    if (placeholderImage)
        placeholderImage_.insert_or_assign(state, std::move(placeholderImage));
    else
        placeholderImage_.erase(state);
    if (!url)
        return;
    // A pending fetch must not keep the button alive. The weak pointer is only usable when a
    // shared_ptr owns the button, as create() ensures; otherwise the result is dropped.
    std::weak_ptr<foundation::RuntimeObject> weakSelf = weak_from_this();
    ImageLoader::defaultLoader().fetchImage(
        url->absoluteString(), [weakSelf, state](graphics::ImagePtr image, const std::string& urlString) {
            auto self = std::static_pointer_cast<AsyncButton>(weakSelf.lock());
            if (!self)
                return;
            // Moved into the block: should it be the last reference, the view then goes on the main thread.
            dispatch::mainQueue()->async([self = std::move(self), image = std::move(image), urlString,
                                          state] { self->showLoadedImage(image, urlString, state); });
        });
}

void AsyncButton::showLoadedImage(const graphics::ImagePtr& image, const std::string& urlString,
                                  unsigned state) {
    // If state 0 asked for A and then B, A's result finds B recorded here and returns.
    auto current = imageURL_.find(state);
    if (current == imageURL_.end() || current->second.absoluteString() != urlString)
        return;
    setImage(image, state);
}

} // namespace imageloading
