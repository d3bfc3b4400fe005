#pragma once

#include "platform/net/URLSessionTask.h"
#include "platform/ui/views/ImageView.h"

#include <memory>
#include <string>

/// Shows a station logo by its artwork text: a text containing "https" is downloaded into the image view
/// (the running task is returned; an address that makes no URL starts nothing and leaves the image), the
/// empty text shows the resource image "stationImage", any other text names a resource image (none when
/// there is no such image). Then the image view gets its shadow. Main thread.
std::shared_ptr<net::URLSessionDownloadTask> showStationLogo(const std::shared_ptr<ui::ImageView>& imageView,
                                                             const std::string& artworkText);
