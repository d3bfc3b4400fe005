#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace styled {

using SystemSoundID = std::uint32_t;

/// Registers short sound files and plays them by identifier. Main thread only.
class SystemSoundService {
public:
    virtual ~SystemSoundService() = default;

    /// A new identifier for the sound file at `path`; 0 when the file cannot be read as a sound.
    virtual SystemSoundID createSystemSoundID(const std::string& path) = 0;
    /// Returns at once; an unknown identifier (0 included) plays nothing.
    virtual void playSystemSound(SystemSoundID identifier) = 0;

    /// The process's service (by default the WAV reader below).
    static SystemSoundService& shared();
    /// Replaces the process's service (tests); none restores the default.
    static void setShared(std::shared_ptr<SystemSoundService> service);
};

/// Reads PCM WAV files into memory and plays them through SDL2 audio, one output device per sound
/// opened on its first play. Without an audio device playing is silent.
class WAVSystemSoundService : public SystemSoundService {
public:
    WAVSystemSoundService();
    ~WAVSystemSoundService() override;
    WAVSystemSoundService(const WAVSystemSoundService&) = delete;
    WAVSystemSoundService& operator=(const WAVSystemSoundService&) = delete;

    SystemSoundID createSystemSoundID(const std::string& path) override;
    void playSystemSound(SystemSoundID identifier) override;

private:
    struct Sound;
    bool startAudio();

    std::vector<std::unique_ptr<Sound>> sounds_;
    enum class AudioState { NotStarted, Started, Unavailable } audio_ = AudioState::NotStarted;
};

} // namespace styled
