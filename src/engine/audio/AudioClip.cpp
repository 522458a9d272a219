/*
 * Turns sound files into shared clips and keeps each one by file path for the rest of the run.
 * Load looks in that table first; on a miss it reads the bytes and passes them to
 * DecodeWhenNeeded, which either decodes at once through Decode and FromPcm or stores the bytes in
 * the clip. Stored bytes are decoded by the first data() call, and an empty `encoded` is what
 * marks a clip as decoded.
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
#include <map>
#include <mutex>

namespace Engine {
namespace {
// Clips are one of the catalogue's asset types.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader<AudioClip>(&AudioClip::Load);
    return true;
}();
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : clipName(std::move(name)), pcm(std::move(samples)), channelCount(channels), sampleRate(frequency) {}

// The body runs before the members are destroyed, so the samples still exist while the audio
// system lets go of the clip.
AudioClip::~AudioClip() { AudioSystem::ReleaseClip(this); }

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> samples, int channels,
                                              int frequency) {
    // The channel test comes before the remainder, which it keeps from dividing by zero. Five
    // samples in stereo are refused, since 5 % 2 leaves half a frame.
    if (samples.empty() || (channels != 1 && channels != 2) || frequency < 1000 || frequency > 384000 ||
        samples.size() % static_cast<size_t>(channels) != 0)
        return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

int AudioClip::samples() const {
    if (!isDecoded()) return promisedFrames;
    return static_cast<int>(pcm.size() / static_cast<size_t>(channelCount));
}

bool AudioClip::isDecoded() const {
    // (Before and after the decode, never during one: a decode happens inside data() alone.)
    return encoded.empty();
}

const std::vector<int16_t>& AudioClip::data() const {
    if (encoded.empty()) return pcm;
    std::call_once(decodeOnce, [this] {
        std::optional<DecodedSound> sound = AudioDecoder::DecodeOgg(encoded);
        // The shape was fixed from the probe and length() may already have been used, so samples
        // of another shape are not accepted.
        if (sound && sound->channels == channelCount && sound->frequency == sampleRate) pcm = std::move(sound->samples);
        else Log::Error("audio clip \"" + clipName + "\" cannot be decoded: it plays silent");
        // Emptying the bytes switches samples() from the promised count to the real one, which is
        // 0 after a failed decode.
        encoded.clear();
        encoded.shrink_to_fit();
    });
    return pcm;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWhenNeeded(const std::string& name, std::vector<uint8_t> bytes) {
    std::optional<SoundShape> shape = AudioDecoder::ProbeOgg(bytes);
    // At 44100 Hz the limit is 4 * 44100 = 176400 frames: fewer are decoded now, exactly that many
    // wait. Bytes the probe does not recognise also go to Decode.
    if (!shape || static_cast<float>(shape->frames) < kDecodeLaterSeconds * static_cast<float>(shape->frequency))
        return Decode(name, bytes);
    // Built directly because FromPcm refuses a clip without samples.
    std::shared_ptr<AudioClip> clip(new AudioClip(name, {}, shape->channels, shape->frequency));
    clip->encoded = std::move(bytes);
    clip->promisedFrames = static_cast<int>(shape->frames);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, std::span<const uint8_t> bytes) {
    std::optional<DecodedSound> sound = AudioDecoder::Decode(bytes);
    if (!sound) return nullptr;
    return FromPcm(name, std::move(sound->samples), sound->channels, sound->frequency);
}

namespace {
// Every clip decoded, by file: a scene load asks again for the clips the last one had, and decoding
// is most of what loading a clip costs. A file changed since (its size or time) is decoded afresh.
struct Decoded {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::shared_ptr<AudioClip> clip;
};
std::mutex gDecodedLock;
std::map<std::string, Decoded>& DecodedClips() {
    static std::map<std::string, Decoded> clips;
    return clips;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& address) {
    std::optional<std::filesystem::path> file = AssetPath::Resolve(address);
    if (!file) {
        Log::Error("audio clip address refused: \"" + address + "\"");
        return nullptr;
    }
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(*file, sizeError);
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(*file, timeError);
    // Size and time are taken before the bytes are read, so a file rewritten in between is stored
    // under its old stamp and decoded again next time.
    const bool known = !sizeError && !timeError;
    if (known) {
        std::lock_guard<std::mutex> lock(gDecodedLock);
        auto it = DecodedClips().find(file->string());
        if (it != DecodedClips().end() && it->second.size == size && it->second.written == written) return it->second.clip;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("audio clip not found: \"" + address + "\"");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<AudioClip> clip = DecodeWhenNeeded(file->stem().string(), std::move(bytes));
    if (!clip) {
        Log::Error("audio clip cannot be decoded: \"" + address + "\"");
        return nullptr;
    }
    if (known) {
        std::lock_guard<std::mutex> lock(gDecodedLock);
        // The lock is not held while decoding; if two threads load the same file, the later entry
        // replaces the earlier. Failures are not stored, so a bad file is tried again at each
        // load.
        DecodedClips()[file->string()] = Decoded{size, written, clip};
    }
    return clip;
}

}  // namespace Engine
