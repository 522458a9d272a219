// AudioClip: a decoded sound held in memory as 16-bit PCM, mono or stereo, with its name (the file
// name without folder and extension) and its length in seconds. Clips are shared by the sources that
// play them and the owner that loaded them; the device buffer behind a clip is made on first play and
// released with the clip.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Loads and decodes the WAV or OGG file behind an asset address. Empty (with one error line) when
    // the address is refused, the file is missing or it is not a sound this engine reads. A file is
    // decoded once for the run: later loads of it (another scene's) share that clip, until the file
    // itself changes. A long OGG (music) is decoded only when its samples are first needed (when a
    // sound device takes it: never headless, in the browser after the first touch), its length read
    // from the file meanwhile; so a title's music costs nothing before the title is on the screen.
    static std::shared_ptr<AudioClip> Load(const std::string& address);
    // Decodes WAV (PCM 8/16/24/32-bit, float 32-bit) or OGG Vorbis bytes, told apart by their magic.
    // Empty when the bytes are neither or are damaged.
    static std::shared_ptr<AudioClip> Decode(const std::string& name, std::span<const uint8_t> bytes);
    // As Decode, but an OGG of more than kDecodeLaterSeconds waits to be decoded until data() is first
    // asked for (empty then, with one error line, if the rest of the file turns out damaged).
    static std::shared_ptr<AudioClip> DecodeWhenNeeded(const std::string& name, std::vector<uint8_t> bytes);
    static constexpr float kDecodeLaterSeconds = 4.0f;
    // A clip from samples already in memory: interleaved frames of `channels` (1 or 2) at
    // `frequency` Hz. Empty when the shape is invalid.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<int16_t> samples, int channels,
                                              int frequency);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return clipName; }
    int channels() const { return channelCount; }
    // Sample frames per second (Hz).
    int frequency() const { return sampleRate; }
    // Number of sample frames.
    int samples() const;
    // Length in seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(sampleRate); }
    const std::vector<int16_t>& data() const;
    // Whether the samples are in memory (false for a long OGG not yet needed).
    bool isDecoded() const;

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);

    std::string clipName;
    mutable std::vector<int16_t> pcm;
    // A clip decoded when needed: the file's bytes until then, and the length they promise.
    mutable std::vector<uint8_t> encoded;
    mutable std::once_flag decodeOnce;
    int promisedFrames = 0;
    int channelCount;
    int sampleRate;
};

}  // namespace Engine
