#pragma once

#include "styled/SoundMixer.h"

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

/// Reads PCM WAV files into memory and plays them through one SDL2 audio output, opened on the first play
/// and shared by every sound, which it mixes. `ZEMO_AUDIO_OUTPUT` picks the output by the stream player's
/// names ("null": none at all). Without an audio device one line says so, once; playing is then silent.
class WAVSystemSoundService : public SystemSoundService {
public:
    WAVSystemSoundService();
    ~WAVSystemSoundService() override;
    WAVSystemSoundService(const WAVSystemSoundService&) = delete;
    WAVSystemSoundService& operator=(const WAVSystemSoundService&) = delete;

    SystemSoundID createSystemSoundID(const std::string& path) override;
    void playSystemSound(SystemSoundID identifier) override;

    /// How many sounds the output plays now.
    std::size_t playingSounds() const { return mixer_.playing(); }

private:
    struct Sound;
    bool openOutput();
    static void fillOutput(void* service, std::uint8_t* stream, int length);

    std::vector<std::unique_ptr<Sound>> sounds_;
    SoundMixer mixer_;
    std::uint32_t device_ = 0;
    bool audioStarted_ = false;
    enum class OutputState { NotOpened, Open, Unavailable } output_ = OutputState::NotOpened;
};

} // namespace styled
