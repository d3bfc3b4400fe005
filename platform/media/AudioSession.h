#pragma once

#include "platform/foundation/Error.h"

#include <cstdint>
#include <string>

namespace media {

inline constexpr const char* kAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* kAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* kAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* kAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline constexpr const char* kAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";
inline constexpr const char* kAudioSessionCategoryMultiRoute = "AVAudioSessionCategoryMultiRoute";

/// Error domain and code of a refused category.
inline constexpr const char* kAudioSessionErrorDomain = "NSOSStatusErrorDomain";
inline constexpr std::int64_t kAudioSessionErrorCodeUnknownCategory = -50;

/// Bits of the options argument of setCategory.
struct AudioSessionCategoryOptions {
    enum : std::uint64_t { MixWithOthers = 1, DuckOthers = 2, AllowBluetooth = 4, DefaultToSpeaker = 8 };
};

/// The process's audio session. The desktop routes audio itself, so a category only has to be known.
class AudioSession {
public:
    static AudioSession& sharedInstance();

    /// True for a known category (no effect here); otherwise false and *error, the category unchanged.
    bool setCategory(const std::string& category, std::uint64_t options = 0,
                     foundation::ErrorPtr* error = nullptr);
    const std::string& category() const { return category_; }
    std::uint64_t categoryOptions() const { return options_; }

private:
    AudioSession() = default;

    std::string category_ = kAudioSessionCategorySoloAmbient;
    std::uint64_t options_ = 0;
};

} // namespace media
