// AudioSystem: the process's sound output. Opens the sound device (a window) or OpenAL Soft's loopback
// device (headless, rendered in step with the virtual clock so a run is the same run every time); a
// window without a sound device falls back to the loopback device stepped by real time and runs
// silent, saying so once in the log. Owns the mixer groups (Master, BGM, SE, Voice), the device
// buffers of clips and the list of live voices. One per process (a declared singleton): main() calls
// Init before the first scene and Shutdown at exit; the frame loop calls Update once per frame and
// Pause when the application loses or regains focus.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class AudioVoice;

enum class AudioOutput {
    None,      // not initialised, or no OpenAL at all: voices keep time by themselves
    Device,    // a real sound device; OpenAL's mixer thread keeps time
    Loopback,  // OpenAL Soft's loopback device; Update renders the samples and so keeps time
};

class AudioSystem {
public:
    // Headless: loopback device. Otherwise the default sound device, falling back to loopback (silent).
    // Calling it again while initialised does nothing. Returns false only when no OpenAL output at all
    // could be made (voices still keep time by themselves).
    static bool Init(bool headless);
    static void Shutdown();
    // Once per frame with the frame's real length in seconds (the virtual clock's in headless runs).
    // The loopback device renders exactly that much sound; voices without a source advance by it.
    static void Update(float unscaledSeconds);
    // Application pause (focus lost) and resume: while paused, no sound advances or is heard.
    static void Pause(bool paused);
    static bool isPaused();

    static AudioOutput output();
    // Whether what plays can be heard (a real device that is not paused).
    static bool isAudible();
    // Output rate of the device in Hz (0 when none).
    static int sampleRate();

    static AudioMixerGroup& Master();
    static AudioMixerGroup& BGM();
    static AudioMixerGroup& SE();
    static AudioMixerGroup& Voice();
    // A group by name ("Master", "BGM", "SE", "Voice"); null for any other name.
    static AudioMixerGroup* Group(std::string_view name);

    // Renders `frames` stereo float frames of the loopback device into `out` (2 × frames floats);
    // fills silence when the output is not the loopback device. Update uses it; so do benchmarks.
    static void Render(std::span<float> out);

    // --- used by voices and clips ---
    static unsigned int NewSource();
    static void DeleteSource(unsigned int source);
    static unsigned int BufferFor(const AudioClip& clip);
    static void ReleaseClip(const AudioClip* clip);
    static void Register(AudioVoice* voice);
    static void Unregister(AudioVoice* voice);
    static void RefreshGains();
    // Number of voices alive (tests, benchmarks).
    static size_t voiceCount();
};

}  // namespace Engine
