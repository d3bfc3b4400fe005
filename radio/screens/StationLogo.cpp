/*
 * Chooses between a download and a bundled image for a station's logo, then adds the shadow, and
 * hands back a task only if the download was started.
 */
#include "radio/screens/StationLogo.h"

#include "imageloading/ImageViewExtensions.h"
#include "platform/foundation/URL.h"
#include "platform/ui/views/ImageNamed.h"

std::shared_ptr<net::URLSessionDownloadTask> showStationLogo(const std::shared_ptr<ui::ImageView>& imageView,
                                                             const std::string& artworkText) {
    if (!imageView)
        return nullptr;
    std::shared_ptr<net::URLSessionDownloadTask> task;
    // The match may be anywhere in the text. An address with plain http takes the last branch and
    // is looked up as a resource name.
    if (artworkText.find("https") != std::string::npos) {
        if (auto url = foundation::URL::withString(artworkText))
            task = imageloading::loadImageWithURL(imageView, *url, [](const graphics::ImagePtr&) {});
    } else if (artworkText.empty()) {
        imageView->setImage(ui::imageNamed("stationImage"));
    } else {
        imageView->setImage(ui::imageNamed(artworkText));
    }
    imageloading::applyShadow(*imageView);
    return task;
}
