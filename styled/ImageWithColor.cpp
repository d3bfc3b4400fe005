#include "styled/ImageWithColor.h"

#include "platform/render/ImageContext.h"

namespace styled {

graphics::ImagePtr imageWithColor(const graphics::Image& image, const graphics::Color& color) {
    const graphics::Size size = image.size();
    auto context = render::ImageContext::begin(size, image.scale());
    if (!context)
        return nullptr;
    // Cairo's y axis already points down, so the mask lands upright without the flip of a
    // bottom-up context.
    context->fillMaskedByImage({{0, 0}, size}, image, color);
    return context->image();
}

} // namespace styled
