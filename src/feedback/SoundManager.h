// SoundManager: the one place where sound is played. Three channels (BGM, SE one-shots and loops,
// voice), each with a volume and an on/off switch kept in the settings file. Callers hand it a clip or
// a clip's asset address; it adds one AudioSource per playing sound to its own object, limits how many
// copies of one clip may sound at once, reports the end of each one-shot at the end of the frame
// (newest first), fades every channel, and goes quiet while the application is in the background.
// A singleton on the application-wide object that lives across scene loads; main thread only.
#pragma once
#include "common/ActionExtensions.h"
#include "common/TimerHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "feedback/SoundType.h"
#include "common/SingletonBehaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioMixerGroup;
}

namespace MyLib {

using AudioClipPtr = std::shared_ptr<Engine::AudioClip>;

class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    static constexpr const char* kFullTypeName = "MyLib.SoundManager";

    // One playing one-shot or loop: its clip's name, the source it owns, the completion callback and
    // the volume it was asked for (multiplied by the channel volume).
    class PlayingAudio {
    public:
        PlayingAudio(std::string clipName, Engine::AudioSource* source, Action callBack, float uniqueVolume);
        const std::string& Name() const { return name; }
        Engine::AudioSource* Source() const { return audioSource.get(); }
        bool IsPlaying() const;
        // Runs the callback, then destroys the source.
        void PlayCallBack();
        void Stop();
        void StopDestroy();
        // Source volume = the requested volume × `volume`.
        void ChangeVolume(float volume);
        void ChangeMute(bool mute);

    private:
        std::string name;
        Engine::Ref<Engine::AudioSource> audioSource;
        Action callBack;
        float uniqueVolume;
    };

    // --- configured per scene object ---
    Engine::AudioMixerGroup* defaultBGMAudioMixer = nullptr;    // null: the mixer's BGM group
    Engine::AudioMixerGroup* defaultSEAudioMixer = nullptr;     // null: the mixer's SE group
    Engine::AudioMixerGroup* defaultVoiceAudioMixer = nullptr;  // null: the mixer's Voice group
    float bgmVolume = 1.0f;  // replaced at creation by the stored value when there is one
    float seVolume = 1.0f;
    float voiceVolume = 1.0f;

    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

    // --- channels ---
    float GetVolume(SoundType soundType) const;
    bool IsEnabled(SoundType soundType) const;
    // Sets the switch only: nothing is saved and no playing source changes.
    void EnabledSound(SoundType soundType, bool enabled);
    void ChangeVolume(SoundType soundType, float volume);
    float UniqueBGMVolume() const { return uniqueBGMVolume; }

    // --- switches (stored at once) ---
    void SaveEnabledBGM(bool enabled);
    // Mutes or unmutes the one-shot SE; loops keep their mute.
    void SaveEnabledSE(bool enabled);
    // Re-applies the three switches to the BGM, the one-shot SE and the voices.
    void UpdateMute();

    // --- volumes ---
    void ChangeVolumeBGM(float volume);
    void ChangeVolumeUniqueBGM(float volume);
    void ChangeVolumeSE(float volume);
    void ChangeVolumeVoice(float volume);
    void SaveVolumeBGM(float volume);
    void SaveVolumeBGM() { SaveVolumeBGM(bgmVolume); }
    void SaveVolumeSE(float volume);
    void SaveVolumeSE() { SaveVolumeSE(seVolume); }
    void SaveVolumeVoice(float volume);
    void SaveVolumeVoice() { SaveVolumeVoice(voiceVolume); }

    // --- BGM ---
    // Nothing happens when the playing address contains filePath.
    void PlayBGM(const std::string& filePath, float volume = 1.0f, bool loop = true);
    // Nothing happens when the source already holds this clip.
    void PlayBGM(const AudioClipPtr& clip, float volume = 1.0f, bool loop = true);
    // Fades every channel out over interval/2, changes the music, fades back in over interval/2.
    void ChangeFadeBGM(const std::string& filePath, float interval, float volume = 1.0f, bool loop = true);
    void PauseBGM();
    void UnPauseBGM();
    void PauseTimeBGM();
    void UnPauseTimeBGM();
    void ReplayBGM();
    void StopBGM();
    void ChangeBGMAudioMixerGroup(Engine::AudioMixerGroup* amg);
    void ResetBGMAudioMixerGroup();

    // --- SE (maxCount ≤ 0: no limit on copies of one clip) ---
    void PlaySE(const std::string& filePath, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
    void PlaySE(const AudioClipPtr& clip, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
    void PlaySE(const std::string& filePath, Action callBack, int maxCount = 0, float volume = 1.0f);
    void PlaySE(const AudioClipPtr& clip, Action callBack, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
    // A loop keyed by the address; an existing loop of that key is returned unchanged.
    Engine::AudioSource* PlaySELoop(const std::string& filePath, float volume = 1.0f, float pitch = 1.0f);
    // A loop keyed by the clip's name.
    Engine::AudioSource* PlaySELoop(const AudioClipPtr& clip, float volume = 1.0f, float pitch = 1.0f);
    // The game is paused: every one-shot, loop and voice sounding now holds where it is (a held one-shot
    // has not ended: its callback waits too). Sounds started meanwhile (the pause dialog's taps) play as
    // usual. UnPauseSE goes on with the held ones; calling either twice changes nothing more.
    void PauseSE();
    void UnPauseSE();
    bool IsSEPaused() const { return !heldSources.empty(); }
    // Stops one-shots without calling their callbacks.
    void StopSE();
    void StopSE(const AudioClipPtr& clip);
    void StopSELoop();
    void StopSELoop(const std::string& filePath);
    void StopSELoop(const AudioClipPtr& clip);

    // --- voice ---
    void PlayVoice(const std::string& filePath, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
    void PlayVoice(const AudioClipPtr& clip, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
    void PlayVoice(const std::string& filePath, Action callBack, int maxCount = 0, float volume = 1.0f);
    void PlayVoice(const AudioClipPtr& clip, Action callBack, int maxCount = 0, float volume = 1.0f,
                   float pitch = 1.0f);
    void StopVoice();

    // --- all channels ---
    void StopAll();
    void StopAllFade(float interval);
    // Quadratic rise from silence / fall to silence over `duration` seconds of real time.
    void FadeIn(float duration, Action callback = ActionExtensions::EmptyAction);
    void FadeOut(float duration, Action callback = ActionExtensions::EmptyAction);
    void Fade(float duration, std::function<float(float)> lerpToVolume, Action callback);

    // --- internal, public for tests and the game sound manager ---
    void PlaySE(const AudioClipPtr& clip, int maxCount, float volume, float pitch, Action callBack,
                std::vector<PlayingAudio>& list);
    void PlayVoice(const AudioClipPtr& clip, int maxCount, float volume, float pitch, Action callBack,
                   std::vector<PlayingAudio>& list);
    // The earliest-started entry named clipName once maxCount of them play; null when under the limit.
    PlayingAudio* FindCountOverPlayingAudio(const std::string& clipName, int maxCount, std::vector<PlayingAudio>& list);
    Engine::AudioSource* CreateAudioSource(const AudioClipPtr& clip, float volume, float pitch, bool mute,
                                           Engine::AudioMixerGroup* audioMixerGroup);
    AudioClipPtr LoadAudioClip(const std::string& filePath, SoundType soundType);

    // --- state, read by tests ---
    const std::string& BgmFilePath() const { return bgmFilePath; }
    Engine::AudioSource* BgmSource() const { return bgmSource.get(); }
    const std::vector<PlayingAudio>& SeSources() const { return seSourceList; }
    const std::map<std::string, PlayingAudio>& SeLoopSources() const { return seLoopSourceDic; }
    const std::vector<PlayingAudio>& VoiceSources() const { return voiceSourceList; }
    float PauseTime() const { return pauseTime; }
    bool IsPause() const { return isPause; }
    bool IsPausing() const { return isPausing; }
    // Frames the game waits after coming back from the background before sound goes on.
    static constexpr int kReturnFrames = 20;
    // Seconds of the fade-in after that wait.
    static constexpr float kReturnFadeSeconds = 1.0f;

private:
    Engine::AudioMixerGroup* BgmGroup() const;
    Engine::AudioMixerGroup* SeGroup() const;
    Engine::AudioMixerGroup* VoiceGroup() const;
    // Runs PlayCallBack on every finished entry, newest first, and removes it.
    static void Sweep(std::vector<PlayingAudio>& list);

    std::string bgmFilePath;
    Engine::Ref<Engine::AudioSource> bgmSource;
    float uniqueBGMVolume = 1.0f;
    std::vector<PlayingAudio> seSourceList;
    std::map<std::string, PlayingAudio> seLoopSourceDic;
    std::vector<PlayingAudio> voiceSourceList;
    float pauseTime = 0.0f;
    bool enabledBGM = true;
    bool enabledSE = true;
    bool enabledVoice = true;
    std::map<std::string, AudioClipPtr> audioClipDict;
    bool isPause = false;
    bool isPausing = false;
    TimerHandle returnTimer;  // the 20-frame wait after coming back from the background
    std::vector<Engine::Ref<Engine::AudioSource>> heldSources;  // held by PauseSE
};

}  // namespace MyLib
