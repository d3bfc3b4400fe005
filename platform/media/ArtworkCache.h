#pragma once

#include "platform/graphics/Image.h"

#include <optional>
#include <string>

namespace media {

/// Artwork as PNG files the desktop's media controls can show: one file per image, named by its content.
class ArtworkCache {
public:
    /// `$XDG_CACHE_HOME/zemo-wave/artwork` (else `$HOME/.cache/...`); empty when neither is set.
    static std::string defaultDirectory();

    explicit ArtworkCache(std::string directory);

    /// The `file://` address of the image's file, written (atomically) only when it is not there yet;
    /// none when it cannot be written.
    std::optional<std::string> fileURLForImage(const graphics::Image& image) const;
    /// The same, as a path.
    std::optional<std::string> fileForImage(const graphics::Image& image) const;
    /// Removes every file of the folder (what an earlier run may have left).
    void removeAll() const;

    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
};

} // namespace media
