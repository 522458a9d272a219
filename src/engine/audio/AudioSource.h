// AudioSource: the component that plays one sound on a scene object: clip, volume, pitch, mute, loop,
// output group, play / pause / stop, position in seconds and playing state (see AudioVoice, which does
// the work). Deactivating its object stops it; destroying it silences it at once.
#pragma once
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return audio.clip(); }
    void SetClip(std::shared_ptr<AudioClip> c) { audio.SetClip(std::move(c)); }
    float volume() const { return audio.volume(); }
    void SetVolume(float factor) { audio.SetVolume(factor); }
    float pitch() const { return audio.pitch(); }
    void SetPitch(float factor) { audio.SetPitch(factor); }
    bool mute() const { return audio.mute(); }
    void SetMute(bool mute) { audio.SetMute(mute); }
    bool loop() const { return audio.loop(); }
    void SetLoop(bool loop) { audio.SetLoop(loop); }
    AudioMixerGroup* outputAudioMixerGroup() const { return audio.output(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { audio.SetOutput(group); }

    void Play() { audio.Play(); }
    void Pause() { audio.Pause(); }
    void UnPause() { audio.UnPause(); }
    void Stop() { audio.Stop(); }
    bool isPlaying() const { return audio.isPlaying(); }
    // Position in the clip, seconds.
    float time() const { return audio.time(); }
    void SetTime(float seconds) { audio.SetTime(seconds); }

    AudioVoice& voice() { return audio; }

    void OnDisable() override { audio.Stop(); }
    void OnDestroy() override { audio.Stop(); }

private:
    AudioVoice audio;
};

}  // namespace Engine
