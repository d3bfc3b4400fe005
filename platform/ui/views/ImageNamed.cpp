/*
 * Finds PNG images in the main bundle by name and keeps each decoded one in a process-wide cache.
 * Lookups go to the cache first and to the bundle only on a miss; a second map, filled together
 * with the first, leads from an image back to its name. One mutex guards both maps.
 */
#include "platform/ui/views/ImageNamed.h"

#include "platform/foundation/Bundle.h"

#include <mutex>
#include <unordered_map>

namespace ui {

namespace {

struct ImageCache {
    std::mutex mutex;
    std::unordered_map<std::string, graphics::ImagePtr> byName;
    // Keyed by address; entries are not erased from either map.
    std::unordered_map<const graphics::Image*, std::string> names;
};

ImageCache& cache() {
    static auto* images = new ImageCache();
    return *images;
}

graphics::ImagePtr loadFromBundle(const std::string& name) {
    const foundation::Bundle& bundle = foundation::Bundle::mainBundle();
    for (const std::string& candidate : {name + "@2x", name}) {
        if (std::optional<std::string> path = bundle.pathForResource(candidate, "png")) {
            if (graphics::ImagePtr image = graphics::Image::withContentsOfFile(*path)) {
                return image;
            }
        }
    }
    return nullptr;
}

} // namespace

graphics::ImagePtr imageNamed(const std::string& name) {
    std::string base = name;
    // A name that is just ".png" is too short to be stripped and is looked up as it stands.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) {
        base.resize(base.size() - 4);
    }
    if (base.empty()) {
        return nullptr;
    }
    ImageCache& images = cache();
    {
        std::lock_guard lock(images.mutex);
        if (auto found = images.byName.find(base); found != images.byName.end()) {
            return found->second;
        }
    }
    // Decoded outside the lock; two first uses at once may both decode, and the first stored wins.
    graphics::ImagePtr image = loadFromBundle(base);
    // Failures are not cached, so the next call searches the bundle again.
    if (!image) {
        return nullptr;
    }
    std::lock_guard lock(images.mutex);
    // emplace leaves an existing entry alone, so a thread that lost the race returns the stored
    // image and its own copy gets no name.
    auto [entry, inserted] = images.byName.emplace(base, image);
    if (inserted) {
        images.names.emplace(image.get(), base);
    }
    return entry->second;
}

std::optional<std::string> nameOfImage(const graphics::ImagePtr& image) {
    if (!image) {
        return std::nullopt;
    }
    ImageCache& images = cache();
    std::lock_guard lock(images.mutex);
    if (auto found = images.names.find(image.get()); found != images.names.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace ui
