#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace styled {

/// Sums the sounds that play at the same time into one output of interleaved float samples. A sound played
/// again while it still plays is heard twice. add() on any thread, mix() on the output's thread.
class SoundMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    /// Starts `samples` from their beginning; an empty sound is ignored.
    void add(Samples samples);
    /// Fills `count` samples of `out` with the sum of the playing sounds, kept within -1 to 1 (silence when
    /// none plays), and forgets the sounds that have ended.
    void mix(float* out, std::size_t count);
    /// How many sounds play now.
    std::size_t playing() const;

private:
    struct Voice {
        Samples samples;
        std::size_t position = 0;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

} // namespace styled
