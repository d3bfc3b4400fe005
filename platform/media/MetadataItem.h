#pragma once

#include "platform/foundation/Object.h"

#include <string>

namespace media {

/// The key under which a stream's title appears in its timed metadata.
inline constexpr const char* kMetadataKeyTitle = "title";

/// One entry of a stream's timed metadata: a key and its value (a text for stream titles).
class MetadataItem {
public:
    MetadataItem(std::string key, foundation::Object value);

    const std::string& key() const { return key_; }
    const foundation::Object& value() const { return value_; }

private:
    std::string key_;
    foundation::Object value_;
};

} // namespace media
