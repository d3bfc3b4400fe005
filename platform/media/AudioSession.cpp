/*
 * Keeps one process-wide record of the chosen audio category and options. A request is checked
 * against a fixed list, and the record changes only if the category is found there.
 */
#include "platform/media/AudioSession.h"

#include <algorithm>
#include <array>

namespace media {

AudioSession& AudioSession::sharedInstance() {
    // Created on the first call; C++ makes this initialization thread-safe.
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(const std::string& category, std::uint64_t options,
                               foundation::ErrorPtr* error) {
    static constexpr std::array kKnownCategories = {
        kAudioSessionCategoryAmbient, kAudioSessionCategorySoloAmbient,   kAudioSessionCategoryPlayback,
        kAudioSessionCategoryRecord,  kAudioSessionCategoryPlayAndRecord, kAudioSessionCategoryMultiRoute,
    };
    // The string comparison goes by content, not by pointer.
    const bool known = std::any_of(kKnownCategories.begin(), kKnownCategories.end(),
                                   [&](const char* name) { return category == name; });
    if (!known) {
        if (error) {
            *error = foundation::Error::make(kAudioSessionErrorDomain, kAudioSessionErrorCodeUnknownCategory,
                                             "Unknown audio session category \"" + category + "\"");
        }
        return false;
    }
    // Both values change together, after the check; options are stored without validation.
    category_ = category;
    options_ = options;
    return true;
}

} // namespace media
