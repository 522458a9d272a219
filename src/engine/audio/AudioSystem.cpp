/*
 * Owns the one OpenAL device and context of the process, and the buffers and voice list that
 * depend on them. Init opens an output at once or leaves it to the first Update after the unlock;
 * OpenOutput then moves the voices already registered onto it. Each frame Update renders loopback
 * sound and advances voices that have no source. A source or buffer of 0 means there is none, and
 * voices then keep time themselves. Shutdown takes things down in the reverse order: voices,
 * buffers, context, device. The state has no lock of its own.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SoundUnlock.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {

// The loopback device's rate. Nobody hears a headless run, so it matches the game's clips (22050 Hz)
// and the mixer never resamples them.
constexpr int kLoopbackRate = 22050;
// Rendering goes through a fixed scratch buffer of this many frames.
constexpr int kChunkFrames = 2048;

// The groups under master hold its address, so master is declared before them and the struct has
// to stay where it was built.
struct System {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioOutput out = AudioOutput::None;
    bool paused = false;
    int rate = 0;
    double pendingFrames = 0.0;  // loopback frames owed to the clock, fractional part carried
    std::vector<float> scratch;
    std::vector<AudioVoice*> voices;
    std::unordered_map<const AudioClip*, ALuint> buffers;
    AudioMixerGroup master{"Master", nullptr};
    AudioMixerGroup bgm{"BGM", &master};
    AudioMixerGroup se{"SE", &master};
    AudioMixerGroup voice{"Voice", &master};
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    bool warnedSourceLimit = false;
    bool waitingForUnlock = false;  // a device is wanted once the page may sound
};

// Built on first use, so voices and groups work even before Init is called.
System& S() {
    static System s;
    return s;
}

// On failure the context is null again, but the device stays open for the caller to close.
bool MakeContext(System& s, const ALCint* attributes) {
    s.context = alcCreateContext(s.device, attributes);
    if (!s.context || alcMakeContextCurrent(s.context) != ALC_TRUE) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        return false;
    }
    // The game's sounds are not placed in space: no distance attenuation, no panning by position.
    alDistanceModel(AL_NONE);
    return true;
}

// The order matters: a context should not be current when it is destroyed, and OpenAL refuses to
// close a device that still has contexts. Also handles a half-opened state, as either pointer may
// be null.
void CloseDevice(System& s) {
    if (s.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
}

bool OpenLoopback(System& s) {
    // Asked with a null device because these functions are needed before there is a device to ask.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return false;
    s.device = open(nullptr);
    if (!s.device) return false;
    // Pairs of name and value, closed by a single 0. The sample type and channel layout must match
    // the scratch buffer, which holds interleaved stereo floats.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kLoopbackRate, ALC_MONO_SOURCES, 240, ALC_STEREO_SOURCES, 16,
                                 ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (!MakeContext(s, attributes)) {
        CloseDevice(s);
        return false;
    }
    s.renderSamples = render;
    s.rate = kLoopbackRate;
    s.out = AudioOutput::Loopback;
    // Two floats a frame: 2048 frames take 4096 floats.
    s.scratch.assign(size_t(kChunkFrames) * 2, 0.0f);
    return true;
}

bool OpenDevice(System& s) {
    s.device = alcOpenDevice(nullptr);
    if (!s.device) return false;
    const ALCint attributes[] = {ALC_MONO_SOURCES, 240, ALC_STEREO_SOURCES, 16, 0};
    if (!MakeContext(s, attributes)) {
        CloseDevice(s);
        return false;
    }
    ALCint frequency = 0;
    alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &frequency);
    // The device picks its own rate here, unlike the loopback device, where the rate is requested.
    s.rate = frequency;
    s.out = AudioOutput::Device;
    // Optional: without the extension both pointers stay null, and Pause then changes only the
    // flag and what depends on it.
    if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        s.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
        s.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
    }
    return true;
}

}  // namespace

namespace {
// The device (or its loopback stand-in) after the page may sound; the voices made meanwhile kept time
// themselves and now move onto it where they are.
bool OpenOutput(System& s, bool headless) {
    bool opened = false;
    if (!headless) {
        opened = OpenDevice(s);
        if (!opened) Log::Warning("no sound device: the game runs silent");
    }
    if (!opened) opened = OpenLoopback(s);
    if (!opened) {
        Log::Warning("OpenAL loopback device unavailable: sounds keep time without being mixed");
        return false;
    }
    // A pause may have come while the output was still waiting for the unlock, when there was no
    // device to pause. It is applied before the voices start, so that they do not sound.
    if (s.paused && s.out == AudioOutput::Device && s.pauseDevice) s.pauseDevice(s.device);
    for (AudioVoice* v : s.voices) v->TakeDevice();
    return true;
}
}  // namespace

bool AudioSystem::Init(bool headless) {
    System& s = S();
    // Waiting counts as initialised. After a failed Init the output is still None, so another call
    // tries again.
    if (s.out != AudioOutput::None || s.waitingForUnlock) return true;
    s.paused = false;
    s.pendingFrames = 0.0;
    // In the browser, before the first touch: the device opens in the first Update after it (making
    // it earlier would cost the start-up the making of an audio context that could not sound).
    if (!headless && !SoundUnlock::Unlocked()) {
        s.waitingForUnlock = true;
        return true;
    }
    return OpenOutput(s, headless);
}

// Voices and group volumes outlive this: the voices stay registered and go on by themselves, and a
// later Init moves them onto the new output.
void AudioSystem::Shutdown() {
    System& s = S();
    s.waitingForUnlock = false;
    // Comes first, because OpenAL will not delete a buffer that is still attached to a source, and
    // each voice has to read its position while the context exists.
    for (AudioVoice* v : s.voices) v->DropDevice();
    if (s.context) {
        for (auto& [clip, buffer] : s.buffers) alDeleteBuffers(1, &buffer);
    }
    s.buffers.clear();
    CloseDevice(s);
    s.out = AudioOutput::None;
    s.renderSamples = nullptr;
    s.pauseDevice = nullptr;
    s.resumeDevice = nullptr;
    s.paused = false;
    s.rate = 0;
    s.pendingFrames = 0.0;
    s.warnedSourceLimit = false;
}

void AudioSystem::Update(float unscaledSeconds) {
    System& s = S();
    if (s.waitingForUnlock && SoundUnlock::Unlocked()) {
        s.waitingForUnlock = false;
        // The result can be ignored: if nothing opens, out stays None and the loop at the end of
        // Update carries the voices on.
        OpenOutput(s, false);
    }
    // The unlock check stands above this line so that the device also opens in a paused or
    // zero-length frame.
    if (s.paused || !std::isfinite(unscaledSeconds) || unscaledSeconds <= 0.0f) return;
    if (s.out == AudioOutput::Loopback) {
        // Carrying the fraction keeps sound and clock from drifting apart. At 22050 Hz a frame of
        // 1/60 s owes 367.5 sample frames: 367 are rendered now and 368 next time.
        s.pendingFrames += static_cast<double>(unscaledSeconds) * s.rate;
        auto frames = static_cast<int64_t>(std::floor(s.pendingFrames));
        s.pendingFrames -= static_cast<double>(frames);
        while (frames > 0) {
            // Split to fit the scratch buffer: 5000 frames go as 2048, 2048 and 904. The samples
            // are thrown away; the rendering is what moves the sources forward.
            const int n = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
            s.renderSamples(s.device, s.scratch.data(), n);
            frames -= n;
        }
    }
    // Needed with a working output too, since a voice has no source once OpenAL has run out of
    // them.
    for (AudioVoice* v : s.voices)
        if (!v->hasDeviceSource()) v->AdvanceSimulated(unscaledSeconds);
}

void AudioSystem::Pause(bool paused) {
    System& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    // The loopback device needs no call, as Update returns early while paused and so renders
    // nothing.
    if (s.out == AudioOutput::Device) {
        if (paused && s.pauseDevice) s.pauseDevice(s.device);
        if (!paused && s.resumeDevice) s.resumeDevice(s.device);
    }
}

bool AudioSystem::isPaused() { return S().paused; }
AudioOutput AudioSystem::output() { return S().out; }
bool AudioSystem::isAudible() { return S().out == AudioOutput::Device && !S().paused; }
int AudioSystem::sampleRate() { return S().rate; }

AudioMixerGroup& AudioSystem::Master() { return S().master; }
AudioMixerGroup& AudioSystem::BGM() { return S().bgm; }
AudioMixerGroup& AudioSystem::SE() { return S().se; }
AudioMixerGroup& AudioSystem::Voice() { return S().voice; }

AudioMixerGroup* AudioSystem::Group(std::string_view name) {
    System& s = S();
    for (AudioMixerGroup* g : {&s.master, &s.bgm, &s.se, &s.voice})
        if (g->name() == name) return g;
    return nullptr;
}

// Moves the loopback sources forward by what it renders, on top of what Update renders;
// pendingFrames is not touched.
void AudioSystem::Render(std::span<float> out) {
    System& s = S();
    if (s.out != AudioOutput::Loopback) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    s.renderSamples(s.device, out.data(), static_cast<ALCsizei>(out.size() / 2));
}

unsigned int AudioSystem::NewSource() {
    System& s = S();
    if (!s.context) return 0;
    // Clears an older error so that the check below sees only the result of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (!s.warnedSourceLimit) Log::Warning("out of OpenAL sources: further sounds keep time without being mixed");
        // Logged once until Shutdown resets it, or every further voice would repeat the warning.
        s.warnedSourceLimit = true;
        return 0;
    }
    // Placed at the listener itself, so a position cannot colour the sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
}

void AudioSystem::DeleteSource(unsigned int source) {
    if (!S().context || source == 0) return;
    ALuint name = source;
    alDeleteSources(1, &name);
}

// Uploads a clip on first use and shares the buffer among the voices that play it. The key is the
// clip's address, so the entry must go through ReleaseClip before another clip can take that
// address. A failed upload is not remembered, and the next call tries again.
unsigned int AudioSystem::BufferFor(const AudioClip& clip) {
    System& s = S();
    if (!s.context) return 0;
    auto found = s.buffers.find(&clip);
    if (found != s.buffers.end()) return found->second;
    if (clip.data().empty()) return 0;  // a long clip found damaged when it was decoded: silent
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 22050 mono samples make 44100.
    alBufferData(buffer, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)),
                 clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio clip \"" + clip.name() + "\" could not be handed to the sound device");
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    s.buffers.emplace(&clip, buffer);
    return buffer;
}

void AudioSystem::ReleaseClip(const AudioClip* clip) {
    System& s = S();
    auto found = s.buffers.find(clip);
    if (found == s.buffers.end()) return;
    if (s.context) alDeleteBuffers(1, &found->second);
    s.buffers.erase(found);
}

// The list does not own its voices. They enter in their constructor and leave in their destructor,
// which keeps the pointers valid.
void AudioSystem::Register(AudioVoice* voice) { S().voices.push_back(voice); }

void AudioSystem::Unregister(AudioVoice* voice) {
    // The last voice takes the freed place, so the list has no fixed order, and a voice must not
    // be removed while the list is being walked.
    auto& voices = S().voices;
    auto it = std::find(voices.begin(), voices.end(), voice);
    if (it == voices.end()) return;
    *it = voices.back();
    voices.pop_back();
}

void AudioSystem::RefreshGains() {
    // Goes through every voice because a change to Master also affects the voices of the groups
    // below it.
    for (AudioVoice* v : S().voices) v->ApplyGain();
}

size_t AudioSystem::voiceCount() { return S().voices.size(); }

}  // namespace Engine
