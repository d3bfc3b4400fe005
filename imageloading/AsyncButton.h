#pragma once

#include "platform/foundation/URL.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace imageloading {

/// A button whose image per control state is loaded from a URL through the shared image loader. Main
/// thread.
class AsyncButton : public ui::Button {
public:
    static std::shared_ptr<AsyncButton> create(const graphics::Rect& frame = {});
    explicit AsyncButton(const graphics::Rect& frame = {});

    /// Records the URL and the placeholder of `state` (none removes them) and, for a URL, starts loading
    /// the state's image. A failed load clears that state's image; results of earlier URLs are dropped.
    /// The placeholder is kept but not shown.
    void setImageURL(std::optional<foundation::URL> url, graphics::ImagePtr placeholderImage, unsigned state);

private:
    /// Main queue: applies a loaded result unless the state has moved on to another URL since.
    void showLoadedImage(const graphics::ImagePtr& image, const std::string& urlString, unsigned state);

    std::map<unsigned, foundation::URL> imageURL_;
    std::map<unsigned, graphics::ImagePtr> placeholderImage_;
};

} // namespace imageloading
