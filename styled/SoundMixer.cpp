#include "styled/SoundMixer.h"

#include <algorithm>

namespace styled {

void SoundMixer::add(Samples samples) {
    if (!samples || samples->empty())
        return;
    std::lock_guard lock(mutex_);
    voices_.push_back({std::move(samples), 0});
}

void SoundMixer::mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = *voice.samples;
        const std::size_t length = std::min(count, samples.size() - voice.position);
        for (std::size_t index = 0; index < length; ++index)
            out[index] += samples[voice.position + index];
        voice.position += length;
    }
    std::erase_if(voices_, [](const Voice& voice) { return voice.position == voice.samples->size(); });
    for (std::size_t index = 0; index < count; ++index)
        out[index] = std::clamp(out[index], -1.0f, 1.0f);
}

std::size_t SoundMixer::playing() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

} // namespace styled
