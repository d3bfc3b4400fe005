/*
 * Answers image requests from cached bytes or, failing that, from the network. fetchImage moves
 * the lookup to a background queue, and download takes over on a miss, filling the cache before it
 * reports. Decoded results are reported through the main queue, while failures call the completion
 * directly where they are found, so callers that touch views make their own hop.
 */
#include "imageloading/ImageLoader.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLSession.h"

#include <optional>
#include <utility>

namespace imageloading {

namespace {

void reportOnMainQueue(const ImageLoader::Completion& completion, graphics::ImagePtr image,
                       const std::string& urlString) {
    dispatch::mainQueue()->async(
        [completion, image = std::move(image), urlString] { completion(image, urlString); });
}

void download(const std::shared_ptr<DataCache>& cache, const std::string& urlString,
              const ImageLoader::Completion& completion) {
    std::optional<foundation::URL> url = foundation::URL::withString(urlString);
    if (!url) {
        completion(nullptr, urlString);
        return;
    }
    auto task = net::URLSession::sharedSession()->dataTaskWithURL(
        *url, [cache, urlString, completion](std::optional<foundation::Data> bytes,
                                             std::shared_ptr<const net::HTTPURLResponse>,
                                             foundation::ErrorPtr error) {
            if (error) {
                // Nothing is cached, so the next fetch of this text tries the network again.
                completion(nullptr, urlString);
                return;
            }
            if (!bytes)
                return;
            auto data = std::make_shared<const foundation::Data>(std::move(*bytes));
            graphics::ImagePtr image = graphics::Image::withData(*data);
            cache->setObject(data, urlString);
            reportOnMainQueue(completion, std::move(image), urlString);
        });
    task->resume();
}

} // namespace

ImageLoader& ImageLoader::defaultLoader() {
    // Initialization of a local static is thread-safe. Since the object is never deleted, no
    // destructor runs at exit while fetches may still be using it.
    static ImageLoader* loader = new ImageLoader();
    return *loader;
}

ImageLoader::ImageLoader(std::shared_ptr<DataCache> cache)
    : cache_(cache ? std::move(cache) : std::make_shared<DataCache>()) {}

void ImageLoader::fetchImage(const std::string& urlString, Completion completion) {
    dispatch::globalQueue(dispatch::Priority::Background)
        ->async([cache = cache_, urlString, completion = std::move(completion)] {
            // The key is the exact text, so two spellings of one address are cached separately.
            // Two fetches of the same text that both miss will both download, and the later store
            // replaces the earlier.
            if (DataCache::DataPtr cached = cache->objectForKey(urlString)) {
                reportOnMainQueue(completion, graphics::Image::withData(*cached), urlString);
                return;
            }
            download(cache, urlString, completion);
        });
}

} // namespace imageloading
