/*
 * Downloads a picture into an image view and styles a view's layer with a shadow. A download
 * passes through three stages: the session writes a temporary file, its completion reads and
 * decodes that file, and a block on the main queue sets the image and reports it. The view and the
 * task are held weakly throughout, so a running download does not extend the life of either.
 */
#include "imageloading/ImageViewExtensions.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Layer.h"
#include "platform/net/URLSession.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace imageloading {

namespace {

// Binary mode keeps the bytes as they are on platforms that translate line ends. An empty file
// gives an empty buffer, not none; it is left to the decoder to reject it.
std::optional<foundation::Data> readWholeFile(const foundation::URL& location) {
    std::ifstream file(location.path(), std::ios::binary);
    if (!file)
        return std::nullopt;
    // The extra parentheses around the first argument make this a variable; without them the line
    // would declare a function.
    foundation::Data bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return bytes;
}

} // namespace

std::shared_ptr<net::URLSessionDownloadTask> loadImageWithURL(const std::shared_ptr<ui::ImageView>& imageView,
                                                              const foundation::URL& url,
                                                              ImageCallback callback) {
    std::weak_ptr<ui::ImageView> weakView = imageView;
    // The task is made with its completion, so the completion learns of it afterwards.
    auto weakTask = std::make_shared<std::weak_ptr<net::URLSessionDownloadTask>>();
    auto task = net::URLSession::sharedSession()->downloadTaskWithURL(
        url, [weakView, weakTask, callback = std::move(callback)](std::optional<foundation::URL> location,
                                                                  std::shared_ptr<const net::HTTPURLResponse>,
                                                                  foundation::ErrorPtr error) {
            // Each early return here also skips the callback, so a caller cannot count on being
            // called.
            if (!location || error)
                return;
            // The temporary file is removed once this completion returns.
            std::optional<foundation::Data> bytes = readWholeFile(*location);
            if (!bytes)
                return;
            graphics::ImagePtr image = graphics::Image::withData(*bytes);
            if (!image)
                return;
            // Decoding is done before the hop, so the main queue only assigns the result. The weak
            // task is copied out of its shared cell into the block at this point.
            dispatch::mainQueue()->async([weakView, weakTask = *weakTask, callback, image] {
                // Cancelled after its data arrived: the caller has moved on (a reused cell).
                if (auto task = weakTask.lock(); task && task->isCancelled())
                    return;
                std::shared_ptr<ui::ImageView> view = weakView.lock();
                if (!view)
                    return;
                view->setImage(image);
                if (callback)
                    callback(image);
            });
        });
    *weakTask = task;
    // The task starts only after its weak pointer is in the cell; resumed earlier, the completion
    // could read the cell while it was still empty or being written.
    task->resume();
    return task;
}

// Sets fixed values, so applying it again changes nothing further.
void applyShadow(ui::ImageView& imageView) {
    const graphics::LayerPtr& layer = imageView.layer();
    layer->setShadowColor(graphics::Color::black());
    layer->setShadowOffset(graphics::Size{0, 1});
    layer->setShadowOpacity(0.4f);
    layer->setShadowRadius(2);
}

} // namespace imageloading
