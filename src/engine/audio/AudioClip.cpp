/*
 * Turns an encoded sound file into a clip of 16-bit samples held in memory. Load, Decode and
 * FromPcm form a chain, each handing its result to the next, and a null from a later step passes
 * back up to the caller. Calling Load directly skips the catalogue's cache and gives a separate
 * clip each time.
 */
#include "engine/audio/AudioClip.h"

#include "engine/app/Log.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {
// Clips are one of the catalogue's asset types.
[[maybe_unused]] const bool registered = [] {
    // Runs during static initialisation, before any load through the catalogue from main.
    Assets::RegisterLoader<AudioClip>(&AudioClip::Load);
    return true;
}();
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : clipName(std::move(name)), pcm(std::move(samples)), channelCount(channels), sampleRate(frequency) {}

// The samples still exist while the audio system lets go of the clip, since members are destroyed
// after this body.
AudioClip::~AudioClip() { AudioSystem::ReleaseClip(this); }

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> samples, int channels,
                                              int frequency) {
    // The channel test comes before the remainder, so zero channels never divides. Five stereo
    // samples leave 5 % 2 = 1 and are refused; six make three whole frames.
    if (samples.empty() || (channels != 1 && channels != 2) || frequency < 1000 || frequency > 384000 ||
        samples.size() % static_cast<size_t>(channels) != 0)
        return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, std::span<const uint8_t> bytes) {
    std::optional<DecodedSound> sound = AudioDecoder::Decode(bytes);
    if (!sound) return nullptr;
    return FromPcm(name, std::move(sound->samples), sound->channels, sound->frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& address) {
    std::optional<std::filesystem::path> file = AssetPath::Resolve(address);
    if (!file) {
        Log::Error("audio clip address refused: \"" + address + "\"");
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("audio clip not found: \"" + address + "\"");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The clip is named after the file without folder or extension: "Sounds/horn.wav" becomes
    // "horn".
    std::shared_ptr<AudioClip> clip = Decode(file->stem().string(), bytes);
    if (!clip) Log::Error("audio clip cannot be decoded: \"" + address + "\"");
    return clip;
}

}  // namespace Engine
