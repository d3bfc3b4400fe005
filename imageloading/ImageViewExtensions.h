#pragma once

#include "platform/foundation/URL.h"
#include "platform/graphics/Image.h"
#include "platform/net/URLSessionTask.h"
#include "platform/ui/views/ImageView.h"

#include <functional>
#include <memory>

// Operations every image view has, the storyboard's included (registered on "UIImageView").
namespace imageloading {

/// Receives the picture that was just set (never null).
using ImageCallback = std::function<void(const graphics::ImagePtr& image)>;

/// Starts downloading `url` with the shared URL session and returns the running task (cancel it to drop
/// the result). Only when the bytes decode as an image, and only while the image view still exists, it sets
/// the view's image and then calls `callback` with it, both on the main queue; any failure is silent.
/// Nothing is cached. Main thread.
std::shared_ptr<net::URLSessionDownloadTask> loadImageWithURL(const std::shared_ptr<ui::ImageView>& imageView,
                                                              const foundation::URL& url,
                                                              ImageCallback callback);

/// Gives the image view's layer a soft black drop shadow (offset 0 × 1, opacity 0.4, radius 2) and touches
/// nothing else of it.
void applyShadow(ui::ImageView& imageView);

} // namespace imageloading
