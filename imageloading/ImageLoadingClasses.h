#pragma once

namespace imageloading {

/// Adds "loadImageWithURL:callback:" and "applyShadow" to "UIImageView" and registers "AsyncImageView"
/// (properties "placeholderImage" and "url") and "AsyncButton". Registers the platform's view classes
/// first. Idempotent.
void registerImageLoadingClasses();

} // namespace imageloading
