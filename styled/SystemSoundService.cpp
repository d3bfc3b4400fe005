/*
 * Loads WAV files whole into memory and plays them through SDL's queued audio. Creating a sound
 * reads and parses the file and stores it; its identifier is its position in the list plus one.
 * Playing looks the sound up, starts the audio subsystem if needed, opens a device on first use
 * and queues the samples. Sounds are not removed before the service is destroyed, which keeps
 * identifiers valid.
 */
#include "styled/SystemSoundService.h"

#include "styled/WAVFile.h"

#include <SDL.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace styled {

namespace {

// Sound files are short; anything larger is not one.
constexpr std::streamoff kMaximumFileSize = 16 * 1024 * 1024;

std::shared_ptr<SystemSoundService>& sharedService() {
    static std::shared_ptr<SystemSoundService> service = std::make_shared<WAVSystemSoundService>();
    return service;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    // Opening at the end makes tellg give the file size, so the limit is checked before any memory
    // is reserved.
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    if (!stream)
        return std::nullopt;
    const std::streamoff size = stream.tellg();
    if (size < 0 || size > kMaximumFileSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.seekg(0);
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

} // namespace

struct WAVSystemSoundService::Sound {
    WAVFile file;
    SDL_AudioDeviceID device = 0;
};

namespace {

// None here means the sound has an identifier but playing it does nothing: WAVFile::parse accepts
// 24-bit samples, this function does not.
std::optional<SDL_AudioFormat> audioFormat(const WAVFile& file) {
    if (file.formatTag == 3)
        return AUDIO_F32LSB;
    switch (file.bitsPerSample) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16LSB;
    case 32:
        return AUDIO_S32LSB;
    default:
        return std::nullopt; // 24-bit samples have no SDL format
    }
}

} // namespace

SystemSoundService& SystemSoundService::shared() {
    return *sharedService();
}

void SystemSoundService::setShared(std::shared_ptr<SystemSoundService> service) {
    // Dropping the old service may destroy it and close its devices, so a reference from shared()
    // must not be kept across this call.
    sharedService() = service ? std::move(service) : std::make_shared<WAVSystemSoundService>();
}

SystemSoundID WAVSystemSoundService::createSystemSoundID(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes)
        return 0;
    auto file = WAVFile::parse(*bytes);
    if (!file)
        return 0;
    sounds_.push_back(std::make_unique<Sound>(Sound{std::move(*file), 0}));
    // The size after the push is the identifier: the first sound gets 1 and sits at index 0, which
    // leaves 0 free to mean failure.
    return static_cast<SystemSoundID>(sounds_.size());
}

WAVSystemSoundService::WAVSystemSoundService() = default;

WAVSystemSoundService::~WAVSystemSoundService() {
    // Devices belong to the audio subsystem, so they are closed before it is shut down.
    for (const auto& sound : sounds_)
        if (sound->device)
            SDL_CloseAudioDevice(sound->device);
    if (audio_ == AudioState::Started)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WAVSystemSoundService::startAudio() {
    // The first attempt is final: after a failure the state stays Unavailable and later plays
    // return without trying SDL again.
    if (audio_ == AudioState::NotStarted)
        audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? AudioState::Started : AudioState::Unavailable;
    return audio_ == AudioState::Started;
}

void WAVSystemSoundService::playSystemSound(SystemSoundID identifier) {
    if (identifier == 0 || identifier > sounds_.size() || !startAudio())
        return;
    Sound& sound = *sounds_[identifier - 1];
    if (!sound.device) {
        auto format = audioFormat(sound.file);
        if (!format)
            return;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(sound.file.sampleRate);
        wanted.format = *format;
        wanted.channels = static_cast<Uint8>(sound.file.channels);
        wanted.samples = 1024;
        // A null callback in the spec selects queued playback. On failure the device stays 0,
        // which also marks it as unopened, so the next play tries again.
        sound.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (!sound.device)
            return;
    }
    // Playing again restarts the sound.
    SDL_ClearQueuedAudio(sound.device);
    SDL_QueueAudio(sound.device, sound.file.samples.data(), static_cast<Uint32>(sound.file.samples.size()));
    // SDL opens devices paused; without this call the queued samples would stay silent.
    SDL_PauseAudioDevice(sound.device, 0);
}

} // namespace styled
