/*
 * Turns WAV files into ready-to-mix float samples and plays them through one SDL output. Creating
 * an identifier reads, parses and converts the file at once; playing opens the output if needed
 * and adds the stored samples to the mixer. SDL then pulls sound by calling fillOutput on its own
 * audio thread, so the mixer is what the caller's thread and the audio thread share. The sound
 * list is touched by the caller's thread alone.
 */
#include "styled/SystemSoundService.h"

#include "styled/WAVFile.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

namespace styled {

namespace {

// Sound files are short; anything larger is not one.
constexpr std::streamoff kMaximumFileSize = 16 * 1024 * 1024;

// What every sound is converted to, so that one output plays them all.
constexpr int kOutputRate = 48000;
constexpr Uint8 kOutputChannels = 2;

// Returned by reference so that setShared can replace the pointer in place. The default service is
// built on first use, and building it opens no audio device.
std::shared_ptr<SystemSoundService>& sharedService() {
    static std::shared_ptr<SystemSoundService> service = std::make_shared<WAVSystemSoundService>();
    return service;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    // Opening at the end makes tellg report the file's size.
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    if (!stream)
        return std::nullopt;
    const std::streamoff size = stream.tellg();
    // A failed tellg gives -1. Testing the limit before the buffer is allocated keeps a huge file
    // from claiming memory; a file of exactly 16777216 bytes still passes.
    if (size < 0 || size > kMaximumFileSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.seekg(0);
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

std::optional<SDL_AudioFormat> audioFormat(const WAVFile& file) {
    if (file.formatTag == 3)
        return AUDIO_F32LSB;
    // WAVE stores 8-bit samples unsigned and wider ones signed, in little-endian order, hence the
    // LSB formats whatever the machine's own order is.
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

/// The file's samples in the output's format; none when SDL cannot convert them.
SoundMixer::Samples outputSamples(const WAVFile& file) {
    auto format = audioFormat(file);
    // The limit of 8 channels also keeps the count intact in the cast to Uint8 below.
    if (!format || file.channels == 0 || file.channels > 8 || file.sampleRate == 0)
        return nullptr;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(*format, static_cast<Uint8>(file.channels), static_cast<int>(file.sampleRate),
                           AUDIO_F32SYS, kOutputChannels, kOutputRate);
    if (!stream)
        return nullptr;
    auto samples = std::make_shared<std::vector<float>>();
    // The flush tells SDL that no more input follows. Without it the converter may hold back the
    // last samples while waiting for more, and the sound would lose its end.
    if (SDL_AudioStreamPut(stream, file.samples.data(), static_cast<int>(file.samples.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        // SDL counts bytes, the vector floats. One second of output is 48000 frames of two floats,
        // so 384000 bytes become 96000 elements.
        samples->resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int got =
            SDL_AudioStreamGet(stream, samples->data(), static_cast<int>(samples->size() * sizeof(float)));
        // Trims the vector to what was really delivered; a negative result, SDL's sign of failure,
        // counts as nothing.
        samples->resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(float) : 0);
    }
    SDL_FreeAudioStream(stream);
    return samples;
}

/// The SDL drivers for the stream player's output names; empty for SDL's own choice.
std::string driverFor(std::string_view output) {
    // Names that are the same for SDL pass through unchanged, such as "alsa".
    if (output == "pulse")
        return "pulseaudio";
    if (output == "oss")
        return "dsp";
    return std::string(output);
}

void quietAudioLibrary(const char*, int, const char*, int, const char*, ...) {}

} // namespace

struct WAVSystemSoundService::Sound {
    SoundMixer::Samples samples; // in the output's format
};

// The reference holds until setShared replaces the service, unless someone else still owns the old
// one.
SystemSoundService& SystemSoundService::shared() {
    return *sharedService();
}

void SystemSoundService::setShared(std::shared_ptr<SystemSoundService> service) {
    sharedService() = service ? std::move(service) : std::make_shared<WAVSystemSoundService>();
}

SystemSoundID WAVSystemSoundService::createSystemSoundID(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes)
        return 0;
    auto file = WAVFile::parse(*bytes);
    if (!file)
        return 0;
    // Converted now, so that playing only hands the samples to the output.
    SoundMixer::Samples samples = outputSamples(*file);
    if (!samples)
        return 0;
    // An identifier is the sound's position plus one, which leaves 0 free to mean failure: the
    // first sound gets 1. Sounds are not removed while the service lives, so identifiers stay
    // valid, and loading one path twice gives two of them.
    sounds_.push_back(std::make_unique<Sound>(Sound{std::move(samples)}));
    return static_cast<SystemSoundID>(sounds_.size());
}

WAVSystemSoundService::WAVSystemSoundService() = default;

WAVSystemSoundService::~WAVSystemSoundService() {
    // Closing the device ends the callbacks, which use mixer_ through the raw service pointer. It
    // has to happen here, before the members are destroyed.
    if (device_)
        SDL_CloseAudioDevice(device_);
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread. The length is in bytes: a buffer of 1024 stereo frames is 8192
// bytes, so the mixer is asked for 2048 floats.
void WAVSystemSoundService::fillOutput(void* service, std::uint8_t* stream, int length) {
    auto& self = *static_cast<WAVSystemSoundService*>(service);
    self.mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
}

bool WAVSystemSoundService::openOutput() {
    if (output_ != OutputState::NotOpened)
        return output_ == OutputState::Open;
    // Assumed until the device is open, so every early return below leaves the state at
    // Unavailable and later plays neither try again nor repeat the message.
    output_ = OutputState::Unavailable;
    const char* chosen = std::getenv("ZEMO_AUDIO_OUTPUT");
    const std::string_view output = chosen ? chosen : "";
    if (output == "null")
        return false;
    // The sound library's own complaints (a screen of them per attempt without a sound card) say no more
    // than the one line below.
    snd_lib_error_set_handler(quietAudioLibrary);
    if (output.empty())
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverFor(output).c_str(), SDL_HINT_OVERRIDE);
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audioStarted_) {
        SDL_AudioSpec wanted{};
        wanted.freq = kOutputRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = kOutputChannels;
        wanted.samples = 1024;
        wanted.callback = fillOutput;
        wanted.userdata = this;
        // Allowing no changes makes SDL convert for the hardware itself, so the callback can count
        // on 48 kHz stereo floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (!device_) {
        std::cerr << "System sounds are silent: no audio output (" << SDL_GetError() << ")" << std::endl;
        return false;
    }
    output_ = OutputState::Open;
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void WAVSystemSoundService::playSystemSound(SystemSoundID identifier) {
    // The identifier is checked first, so an unknown one does not open the audio device.
    if (identifier == 0 || identifier > sounds_.size() || !openOutput())
        return;
    mixer_.add(sounds_[identifier - 1]->samples);
}

} // namespace styled
