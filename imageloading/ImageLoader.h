#pragma once

#include "imageloading/DataCache.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace imageloading {

/// Fetches pictures by URL text and keeps the downloaded bytes of every URL in a memory cache.
class ImageLoader {
public:
    /// The image (nullptr when none) and the URL text it was asked for. Called on the main queue, except
    /// after a transport error, when it is called on the URL session's queue.
    using Completion = std::function<void(graphics::ImagePtr image, const std::string& urlString)>;

    /// The shared loader; made on first use from any thread and never released.
    static ImageLoader& defaultLoader();

    /// A loader with a cache of its own (a new one when `cache` is empty).
    explicit ImageLoader(std::shared_ptr<DataCache> cache = std::make_shared<DataCache>());
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    DataCache& cache() const { return *cache_; }

    /// Returns at once. Serves the bytes cached under `urlString`, else downloads them with the shared URL
    /// session and caches them (whether or not they are an image); then reports the decoded image or none.
    /// Any thread.
    void fetchImage(const std::string& urlString, Completion completion);

private:
    // Shared with the running fetches, so a loader may go while they run.
    std::shared_ptr<DataCache> cache_;
};

} // namespace imageloading
