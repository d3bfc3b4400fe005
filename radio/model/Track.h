#pragma once

#include "platform/graphics/Image.h"

#include <string>

/// What is playing: title, artist, the artwork text and image, and the playback state as shown.
struct Track {
    std::string title;
    std::string artist;
    /// An image address or the name of a resource image.
    std::string artworkURL;
    /// The artwork currently shown; the resource image "albumArt" at first (none without it).
    graphics::ImagePtr artworkImage;
    /// Artwork for the current artwork text has been applied.
    bool artworkLoaded = false;
    bool isPlaying = false;

    Track();
};
