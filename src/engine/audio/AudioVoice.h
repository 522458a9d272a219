// AudioVoice: one playing sound of the platform: a clip with volume, pitch, mute, loop, an output
// group, play / pause / stop, a position in seconds and a playing state. It plays through an OpenAL
// source when the AudioSystem has one to give; otherwise it keeps time by itself (advanced by
// AudioSystem::Update), so that "is it still playing" means the same with or without sound.
// The AudioSource component wraps one; the sound manager's tests and benchmarks use it directly.
#pragma once
#include "engine/audio/AudioClip.h"

#include <memory>

namespace Engine {

class AudioMixerGroup;

class AudioVoice {
public:
    AudioVoice();
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Changing the clip stops the voice and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return currentClip; }

    // Gain factor 0..1 (clamped), before mute and the output group.
    float volume() const { return gainFactor; }
    void SetVolume(float factor);
    // Playback-rate factor (1 = unchanged), kept within 0.01..4.
    float pitch() const { return rate; }
    void SetPitch(float factor);
    bool mute() const { return muted; }
    void SetMute(bool mute);
    bool loop() const { return looping; }
    void SetLoop(bool loop);
    // The output group; null routes to Master.
    AudioMixerGroup* output() const { return group; }
    void SetOutput(AudioMixerGroup* outputGroup);

    // Starts the clip from the beginning (or from a position set while stopped).
    void Play();
    // Holds the position; UnPause goes on from there. Neither does anything while stopped.
    void Pause();
    void UnPause();
    // Stops and rewinds.
    void Stop();
    bool isPlaying() const;
    bool isPaused() const;
    // Position in the clip in seconds of clip time.
    float time() const;
    void SetTime(float seconds);

    // --- used by the AudioSystem ---
    void ApplyGain();
    // Advances a voice that keeps its own time (no OpenAL source) by `seconds` of real time.
    void AdvanceSimulated(double seconds);
    // The system is going away: give the OpenAL source back and keep time by itself from now on.
    void DropDevice();
    bool hasDeviceSource() const { return source != 0; }
    // A device opened after this voice was made: it moves onto a source of its own, playing (or paused)
    // from where it kept time. Nothing when it has a source or none can be had.
    void TakeDevice();

private:
    enum class State { Stopped, Playing, Paused };
    void AttachClip();
    State DeviceState() const;

    std::shared_ptr<AudioClip> currentClip;
    unsigned int source = 0;  // OpenAL source name; 0 when the voice keeps time itself
    float gainFactor = 1.0f;
    float rate = 1.0f;
    bool muted = false;
    bool looping = false;
    AudioMixerGroup* group = nullptr;
    // Own timekeeping (used when source == 0).
    State state = State::Stopped;
    double position = 0.0;       // seconds of clip time
    double startPosition = 0.0;  // where the next Play starts (set while stopped)
};

}  // namespace Engine
