/*
 * Stores a key and value, moving both into place.
 */
#include "platform/media/MetadataItem.h"

#include <utility>

namespace media {

MetadataItem::MetadataItem(std::string key, foundation::Object value)
    : key_(std::move(key)), value_(std::move(value)) {}

} // namespace media
