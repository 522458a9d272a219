/*
 * Plays music, one-shot effects, looping effects and voices through audio sources added to the
 * manager's own object. Music reuses a single source; the other sounds get a new source per play,
 * wrapped in a PlayingAudio that remembers the sound's own volume and callback. LateUpdate sweeps
 * out ended one-shots and voices, running their callbacks and destroying their sources, while
 * loops stay in a map until they are stopped. The level set on a source is the channel volume
 * times the sound's own volume, and during a fade also times the fade factor.
 */
#include "feedback/SoundManager.h"

#include "common/BehaviourTimers.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "feedback/FeedbackSettings.h"

#include <algorithm>

namespace MyLib {

// ---------------------------------------------------------------------------------------------------
// PlayingAudio

SoundManager::PlayingAudio::PlayingAudio(std::string clipName, Engine::AudioSource* source, Action cb, float volume)
    : name(std::move(clipName)), audioSource(source), callBack(std::move(cb)), uniqueVolume(volume) {}

bool SoundManager::PlayingAudio::IsPlaying() const {
    // A source that no longer exists counts as ended, so the sweep still removes its entry and
    // runs its callback.
    Engine::AudioSource* s = audioSource.get();
    return s && (s->isPlaying() || s->voice().isPaused());  // a held sound has not ended
}

void SoundManager::PlayingAudio::PlayCallBack() {
    // The source is looked up only after the callback, which may itself have destroyed it.
    callBack();
    if (Engine::AudioSource* s = audioSource.get()) Engine::World::Destroy(s);
}

// Keeps the source component. An entry that is still listed then looks ended to the next sweep,
// which runs its callback and destroys the source.
void SoundManager::PlayingAudio::Stop() {
    if (Engine::AudioSource* s = audioSource.get()) s->Stop();
}

// Ends the sound for good without running its callback; the caller has to drop the entry from its
// container.
void SoundManager::PlayingAudio::StopDestroy() {
    if (Engine::AudioSource* s = audioSource.get()) {
        s->Stop();
        Engine::World::Destroy(s);
    }
}

void SoundManager::PlayingAudio::ChangeVolume(float volume) {
    // The argument is the channel level, not the final one: a sound started at 0.5 on a channel at
    // 0.8 is set to 0.4. Keeping the two factors apart lets the channel change repeatedly without
    // losing the sound's own level.
    if (Engine::AudioSource* s = audioSource.get()) s->SetVolume(uniqueVolume * volume);
}

void SoundManager::PlayingAudio::ChangeMute(bool mute) {
    if (Engine::AudioSource* s = audioSource.get()) s->SetMute(mute);
}

// ---------------------------------------------------------------------------------------------------
// Creation, the end-of-frame sweep, background and return

void SoundManager::Awake() {
    if (CheckInstance()) return;
    // The switches default to on, so a player without saved settings hears everything.
    enabledBGM = FeedbackSettings::LoadBool("EnabledBGM", true);
    enabledSE = FeedbackSettings::LoadBool("EnabledSE", true);
    enabledVoice = FeedbackSettings::LoadBool("EnabledVoice", true);
    // The member's present value serves as the default, so a volume configured on the component
    // holds until the player has saved one.
    bgmVolume = FeedbackSettings::LoadFloat("VolumeBGM", bgmVolume);
    seVolume = FeedbackSettings::LoadFloat("VolumeSE", seVolume);
    voiceVolume = FeedbackSettings::LoadFloat("VolumeVoice", voiceVolume);
}

void SoundManager::Sweep(std::vector<PlayingAudio>& list) {
    // Walks from the back so that erasing an entry does not shift those still to be visited. A
    // sound appended by a callback lands behind the walk and is first examined in the next sweep.
    for (size_t i = list.size(); i-- > 0;) {
        // With three entries, a callback at index 2 that empties the list leaves i = 1 and i = 0
        // out of range, and both are skipped here.
        if (i >= list.size()) continue;  // a callback emptied the list under us
        if (list[i].IsPlaying()) continue;
        // Taken out before its callback runs, so that a callback that plays or stops sounds finds
        // the list in order.
        PlayingAudio done = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        done.PlayCallBack();
    }
}

void SoundManager::LateUpdate() {
    // Looping effects are not swept: they do not end by themselves and leave their map only
    // through the StopSELoop methods.
    Sweep(seSourceList);
    Sweep(voiceSourceList);
}

void SoundManager::OnApplicationPause(bool paused) {
    Engine::AudioSource* bgm = bgmSource.get();
    if (!bgm) return;
    if (paused) {
        isPause = true;
        // The volume is set to zero as well as paused, so that the music resumes silent and the
        // fade brings it up.
        bgm->SetVolume(0.0f);
        bgm->Pause();
        // While this is set, PlaySE and PlayVoice start nothing new. It stays set through the
        // waiting frames after the return, not just while the application is away.
        isPausing = true;
        // Going away again during the wait: the pending return must not wake the sound in the background.
        BehaviourTimers::SafeStopRoutine(this, returnTimer);
        returnTimer = {};
        return;
    }
    // A return without an earlier pause is ignored, so no fade starts for it.
    if (!isPause) return;
    isPause = false;
    // The order inside matters: new sounds are allowed again, the music resumes at zero volume,
    // and only then does the fade raise it.
    returnTimer = BehaviourTimers::CallWaitForFrame(this, kReturnFrames, [this] {
        isPausing = false;
        UnPauseBGM();
        FadeIn(kReturnFadeSeconds);
    });
}

// ---------------------------------------------------------------------------------------------------
// Channels, switches, volumes

float SoundManager::GetVolume(SoundType soundType) const {
    // A type other than Voice and BGM is treated as SE, here and in the three methods below.
    if (soundType == SoundType::Voice) return voiceVolume;
    if (soundType == SoundType::BGM) return bgmVolume;
    return seVolume;
}

bool SoundManager::IsEnabled(SoundType soundType) const {
    if (soundType == SoundType::Voice) return enabledVoice;
    if (soundType == SoundType::BGM) return enabledBGM;
    return enabledSE;
}

// Changes the switch in memory only: nothing is saved, and sources already running keep their mute
// state until it is applied to them.
void SoundManager::EnabledSound(SoundType soundType, bool enabled) {
    if (soundType == SoundType::Voice) enabledVoice = enabled;
    else if (soundType == SoundType::BGM) enabledBGM = enabled;
    else enabledSE = enabled;
}

void SoundManager::ChangeVolume(SoundType soundType, float volume) {
    if (soundType == SoundType::Voice) ChangeVolumeVoice(volume);
    else if (soundType == SoundType::BGM) ChangeVolumeBGM(volume);
    else ChangeVolumeSE(volume);
}

void SoundManager::SaveEnabledBGM(bool enabled) {
    FeedbackSettings::SaveBool("EnabledBGM", enabled);
    enabledBGM = enabled;
    // Muted, not stopped, so the music keeps its place and is heard again as soon as the switch
    // goes back on.
    if (Engine::AudioSource* bgm = bgmSource.get()) bgm->SetMute(!enabled);
}

void SoundManager::SaveEnabledSE(bool enabled) {
    FeedbackSettings::SaveBool("EnabledSE", enabled);
    enabledSE = enabled;
    for (PlayingAudio& a : seSourceList) a.ChangeMute(!enabled);
}

void SoundManager::UpdateMute() {
    if (Engine::AudioSource* bgm = bgmSource.get()) bgm->SetMute(!enabledBGM);
    for (PlayingAudio& a : seSourceList) a.ChangeMute(!enabledSE);
    for (PlayingAudio& a : voiceSourceList) a.ChangeMute(!enabledVoice);
}

void SoundManager::ChangeVolumeBGM(float volume) {
    bgmVolume = volume;
    if (Engine::AudioSource* bgm = bgmSource.get()) {
        // For example, a track played at 0.8 on a channel set to 0.5 gives 0.4.
        const float v = uniqueBGMVolume * volume;
        bgm->SetVolume(v);
        // A volume of zero mutes; raising it again never overrides the player's music switch.
        bgm->SetMute(v <= 0.0f || !enabledBGM);
    }
}

void SoundManager::ChangeVolumeUniqueBGM(float volume) {
    uniqueBGMVolume = volume;
    if (Engine::AudioSource* bgm = bgmSource.get()) bgm->SetVolume(bgmVolume * uniqueBGMVolume);
}

void SoundManager::ChangeVolumeSE(float volume) {
    seVolume = volume;
    // The channel level is handed on as it is; ChangeVolume multiplies it by each sound's own
    // volume.
    for (PlayingAudio& a : seSourceList) a.ChangeVolume(volume);
    for (auto& [key, a] : seLoopSourceDic) a.ChangeVolume(volume);
}

void SoundManager::ChangeVolumeVoice(float volume) {
    voiceVolume = volume;
    for (PlayingAudio& a : voiceSourceList) a.ChangeVolume(volume);
}

// Stores the channel volume without the track's own factor. ChangeVolumeBGM alone applies a level
// without writing it, which suits a value that is still being adjusted.
void SoundManager::SaveVolumeBGM(float volume) {
    FeedbackSettings::SaveFloat("VolumeBGM", volume);
    ChangeVolumeBGM(volume);
}

void SoundManager::SaveVolumeSE(float volume) {
    FeedbackSettings::SaveFloat("VolumeSE", volume);
    ChangeVolumeSE(volume);
}

void SoundManager::SaveVolumeVoice(float volume) {
    FeedbackSettings::SaveFloat("VolumeVoice", volume);
    ChangeVolumeVoice(volume);
}

// ---------------------------------------------------------------------------------------------------
// Clips and sources

Engine::AudioMixerGroup* SoundManager::BgmGroup() const {
    // A group set on the manager takes precedence over the audio system's own group; SeGroup and
    // VoiceGroup choose in the same way.
    return defaultBGMAudioMixer ? defaultBGMAudioMixer : &Engine::AudioSystem::BGM();
}
Engine::AudioMixerGroup* SoundManager::SeGroup() const {
    return defaultSEAudioMixer ? defaultSEAudioMixer : &Engine::AudioSystem::SE();
}
Engine::AudioMixerGroup* SoundManager::VoiceGroup() const {
    return defaultVoiceAudioMixer ? defaultVoiceAudioMixer : &Engine::AudioSystem::Voice();
}

// The sound type plays no part in the lookup, so the channels share one cache keyed by path, and a
// file used on two channels is loaded once.
AudioClipPtr SoundManager::LoadAudioClip(const std::string& filePath, SoundType /*soundType*/) {
    auto found = audioClipDict.find(filePath);
    if (found != audioClipDict.end()) return found->second;
    // Cached even when empty, so a missing clip is not looked for again.
    AudioClipPtr clip = Engine::Assets::Load<Engine::AudioClip>(filePath);
    audioClipDict.emplace(filePath, clip);
    return clip;
}

Engine::AudioSource* SoundManager::CreateAudioSource(const AudioClipPtr& clip, float volume, float pitch, bool mute,
                                                     Engine::AudioMixerGroup* audioMixerGroup) {
    // A separate component per sound lets copies overlap with their own pitch and volume. Whoever
    // receives it must record it, because the sweep and the stop methods destroy only sources that
    // are listed.
    Engine::AudioSource* source = gameObject()->AddComponent<Engine::AudioSource>();
    source->Stop();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetMute(mute);
    source->SetOutputAudioMixerGroup(audioMixerGroup);
    // Started last, so the first audible moment already has the right clip, level, pitch, mute
    // state and group.
    source->Play();
    return source;
}

// ---------------------------------------------------------------------------------------------------
// BGM

void SoundManager::PlayBGM(const std::string& filePath, float volume, bool loop) {
    // The test is for containment, not equality: a path that is part of the current one counts as
    // already playing. An empty path is contained in any string and is therefore ignored.
    if (bgmFilePath.find(filePath) != std::string::npos) return;
    bgmFilePath = filePath;
    PlayBGM(LoadAudioClip(filePath, SoundType::BGM), volume, loop);
}

void SoundManager::PlayBGM(const AudioClipPtr& clip, float volume, bool loop) {
    Engine::AudioSource* bgm = bgmSource.get();
    // The music source is created on first use and then kept. Until then the other music methods
    // find no source and do nothing, though volumes and switches are still remembered for it.
    if (!bgm) {
        bgm = gameObject()->AddComponent<Engine::AudioSource>();
        bgmSource = bgm;
    }
    // The same clip plays on undisturbed, and the volume and loop arguments of this call are
    // dropped.
    if (bgm->clip() == clip) return;
    uniqueBGMVolume = volume;
    // Forgets the position saved by PauseTimeBGM, which belonged to the previous track.
    pauseTime = 0.0f;
    bgm->SetTime(0.0f);
    bgm->Stop();
    bgm->SetClip(clip);
    bgm->SetLoop(loop);
    bgm->SetVolume(bgmVolume * uniqueBGMVolume);
    bgm->SetMute(!enabledBGM);
    bgm->Play();
    bgm->SetOutputAudioMixerGroup(BgmGroup());
}

void SoundManager::ChangeFadeBGM(const std::string& filePath, float interval, float volume, bool loop) {
    if (bgmFilePath.find(filePath) != std::string::npos) return;
    // With no track recorded there is nothing to fade out, so the new one starts at once and at
    // full level.
    if (bgmFilePath.empty()) {
        PlayBGM(filePath, volume, loop);
        return;
    }
    // Each half gets half the interval: with 2 seconds, the old track fades for 1 second, the new
    // one starts, and it rises for 1 second. Fade acts on the other channels too, so effects and
    // voices dip along with the music.
    FadeOut(interval * 0.5f, [this, filePath, interval, volume, loop] {
        PlayBGM(filePath, volume, loop);
        FadeIn(interval * 0.5f);
    });
}

void SoundManager::PauseBGM() {
    if (Engine::AudioSource* bgm = bgmSource.get()) bgm->Pause();
}

void SoundManager::UnPauseBGM() {
    if (Engine::AudioSource* bgm = bgmSource.get()) bgm->UnPause();
}

void SoundManager::PauseTimeBGM() {
    if (Engine::AudioSource* bgm = bgmSource.get()) {
        // UnPauseTimeBGM seeks back to this position, whereas UnPauseBGM just resumes the source.
        pauseTime = bgm->time();
        bgm->Pause();
    }
}

void SoundManager::UnPauseTimeBGM() {
    if (Engine::AudioSource* bgm = bgmSource.get()) {
        bgm->UnPause();
        bgm->SetTime(pauseTime);
    }
}

void SoundManager::ReplayBGM() {
    if (Engine::AudioSource* bgm = bgmSource.get()) {
        bgm->Stop();
        bgm->Play();
    }
}

void SoundManager::StopBGM() {
    if (Engine::AudioSource* bgm = bgmSource.get()) {
        // Both the path and the clip must be cleared. PlayBGM compares against each of them, and a
        // leftover would make it ignore a request to start the same track again.
        bgmFilePath.clear();
        bgm->Stop();
        bgm->SetClip(nullptr);
    }
}

void SoundManager::ChangeBGMAudioMixerGroup(Engine::AudioMixerGroup* amg) {
    // Holds until ResetBGMAudioMixerGroup or the next change of track, since PlayBGM routes the
    // source to BgmGroup again.
    if (Engine::AudioSource* bgm = bgmSource.get()) bgm->SetOutputAudioMixerGroup(amg);
}

void SoundManager::ResetBGMAudioMixerGroup() {
    if (Engine::AudioSource* bgm = bgmSource.get()) bgm->SetOutputAudioMixerGroup(BgmGroup());
}

// ---------------------------------------------------------------------------------------------------
// SE and voice

void SoundManager::PauseSE() {
    // Only sources playing right now are paused and remembered, so UnPauseSE does not wake one
    // that was already paused for another reason. The entries stay listed, because a paused source
    // does not count as ended in the sweep.
    auto hold = [this](const PlayingAudio& a) {
        Engine::AudioSource* s = a.Source();
        if (!s || !s->isPlaying()) return;
        s->Pause();
        heldSources.emplace_back(s);
    };
    for (const PlayingAudio& a : seSourceList) hold(a);
    for (const auto& [key, a] : seLoopSourceDic) hold(a);
    for (const PlayingAudio& a : voiceSourceList) hold(a);
}

void SoundManager::UnPauseSE() {
    std::vector<Engine::Ref<Engine::AudioSource>> held;
    // Swapping empties the member at once, so a second call resumes nothing. Sources destroyed
    // during the pause are skipped below.
    held.swap(heldSources);
    for (const auto& ref : held)
        if (Engine::AudioSource* s = ref.get()) s->UnPause();
}

SoundManager::PlayingAudio* SoundManager::FindCountOverPlayingAudio(const std::string& clipName, int maxCount,
                                                                    std::vector<PlayingAudio>& list) {
    // Zero or less means no limit on simultaneous copies.
    if (maxCount <= 0) return nullptr;
    int count = 0;
    for (PlayingAudio& a : list) {
        if (a.Name() != clipName) continue;
        // With a limit of 2 and the list A, B, A, the second A brings the count to 2 and the first
        // A is returned. New sounds are appended, so the first match is the one listed longest.
        // The pointer is valid only until the list changes.
        if (++count >= maxCount) {
            for (PlayingAudio& first : list)
                if (first.Name() == clipName) return &first;
        }
    }
    return nullptr;
}

void SoundManager::PlaySE(const AudioClipPtr& clip, int maxCount, float volume, float pitch, Action callBack,
                          std::vector<PlayingAudio>& list) {
    // A request dropped here does not run its callback, unlike in PlayVoice.
    if (!clip || isPausing) return;
    if (PlayingAudio* over = FindCountOverPlayingAudio(clip->name(), maxCount, list)) {
        // The earliest copy starts over; this request's volume, pitch and callback are dropped.
        if (Engine::AudioSource* s = over->Source()) {
            s->Stop();
            s->Play();
        }
        return;
    }
    // With effects switched off the sound still runs, muted, so its callback comes at the usual
    // time and switching effects on makes the rest of it audible.
    Engine::AudioSource* source = CreateAudioSource(clip, seVolume * volume, pitch, !enabledSE, SeGroup());
    // Records the caller's volume, not the product with the channel volume, since ChangeVolume
    // applies the channel factor itself.
    list.emplace_back(clip->name(), source, std::move(callBack), volume);
}

void SoundManager::PlayVoice(const AudioClipPtr& clip, int maxCount, float volume, float pitch, Action callBack,
                             std::vector<PlayingAudio>& list) {
    if (!clip || isPausing) {
        // Called at once when the voice cannot start, so that a sequence waiting for its end moves
        // on instead of hanging.
        callBack();
        return;
    }
    if (PlayingAudio* over = FindCountOverPlayingAudio(clip->name(), maxCount, list)) {
        if (Engine::AudioSource* s = over->Source()) {
            s->Stop();
            s->Play();
        }
        return;
    }
    Engine::AudioSource* source = CreateAudioSource(clip, voiceVolume * volume, pitch, !enabledVoice, VoiceGroup());
    list.emplace_back(clip->name(), source, std::move(callBack), volume);
}

void SoundManager::PlaySE(const std::string& filePath, int maxCount, float volume, float pitch) {
    // The callback is invoked without a check when the sound ends, so callers that have none pass
    // an action that does nothing.
    PlaySE(LoadAudioClip(filePath, SoundType::SE), maxCount, volume, pitch, ActionExtensions::EmptyAction, seSourceList);
}

void SoundManager::PlaySE(const AudioClipPtr& clip, int maxCount, float volume, float pitch) {
    PlaySE(clip, maxCount, volume, pitch, ActionExtensions::EmptyAction, seSourceList);
}

void SoundManager::PlaySE(const std::string& filePath, Action callBack, int maxCount, float volume) {
    PlaySE(LoadAudioClip(filePath, SoundType::SE), maxCount, volume, 1.0f, std::move(callBack), seSourceList);
}

void SoundManager::PlaySE(const AudioClipPtr& clip, Action callBack, int maxCount, float volume, float pitch) {
    PlaySE(clip, maxCount, volume, pitch, std::move(callBack), seSourceList);
}

Engine::AudioSource* SoundManager::PlaySELoop(const std::string& filePath, float volume, float pitch) {
    // One loop per key: a repeated request returns the source already running and ignores the new
    // volume and pitch. The key here is the path, while the overload below uses the clip's name,
    // so a loop has to be stopped with the same kind of argument that started it unless the two
    // strings are equal.
    auto found = seLoopSourceDic.find(filePath);
    if (found != seLoopSourceDic.end()) return found->second.Source();
    AudioClipPtr clip = LoadAudioClip(filePath, SoundType::SE);
    if (!clip) return nullptr;
    Engine::AudioSource* source = CreateAudioSource(clip, seVolume * volume, pitch, !enabledSE, SeGroup());
    // Set after the source has started, because CreateAudioSource is shared with one-shots and
    // leaves looping alone.
    source->SetLoop(true);
    seLoopSourceDic.emplace(filePath, PlayingAudio(clip->name(), source, ActionExtensions::EmptyAction, volume));
    return source;
}

Engine::AudioSource* SoundManager::PlaySELoop(const AudioClipPtr& clip, float volume, float pitch) {
    // Checked first, because the key is read from the clip.
    if (!clip) return nullptr;
    auto found = seLoopSourceDic.find(clip->name());
    if (found != seLoopSourceDic.end()) return found->second.Source();
    Engine::AudioSource* source = CreateAudioSource(clip, seVolume * volume, pitch, !enabledSE, SeGroup());
    source->SetLoop(true);
    seLoopSourceDic.emplace(clip->name(), PlayingAudio(clip->name(), source, ActionExtensions::EmptyAction, volume));
    return source;
}

void SoundManager::StopSE() {
    // The entries are moved out first, so the member list is already empty while the sources are
    // being destroyed. Callbacks of sounds stopped this way do not run.
    std::vector<PlayingAudio> stopped = std::move(seSourceList);
    seSourceList.clear();
    for (PlayingAudio& a : stopped) a.StopDestroy();
}

void SoundManager::StopSE(const AudioClipPtr& clip) {
    if (!clip) return;
    const std::string& name = clip->name();
    // Backwards, so that an erase leaves the unvisited indexes valid. The match is by name, so it
    // ends every listed copy, whether started by path or by clip.
    for (size_t i = seSourceList.size(); i-- > 0;) {
        if (seSourceList[i].Name() != name) continue;
        seSourceList[i].StopDestroy();
        seSourceList.erase(seSourceList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SoundManager::StopSELoop() {
    // Emptied the same way as in StopSE; a loop requested afterwards finds no old entry and gets a
    // new source.
    std::map<std::string, PlayingAudio> stopped = std::move(seLoopSourceDic);
    seLoopSourceDic.clear();
    for (auto& [key, a] : stopped) a.StopDestroy();
}

void SoundManager::StopSELoop(const std::string& filePath) {
    auto found = seLoopSourceDic.find(filePath);
    if (found == seLoopSourceDic.end()) return;
    found->second.StopDestroy();
    seLoopSourceDic.erase(found);
}

void SoundManager::StopSELoop(const AudioClipPtr& clip) {
    if (clip) StopSELoop(clip->name());
}

void SoundManager::PlayVoice(const std::string& filePath, int maxCount, float volume, float pitch) {
    PlayVoice(LoadAudioClip(filePath, SoundType::Voice), maxCount, volume, pitch, ActionExtensions::EmptyAction,
              voiceSourceList);
}

void SoundManager::PlayVoice(const AudioClipPtr& clip, int maxCount, float volume, float pitch) {
    PlayVoice(clip, maxCount, volume, pitch, ActionExtensions::EmptyAction, voiceSourceList);
}

void SoundManager::PlayVoice(const std::string& filePath, Action callBack, int maxCount, float volume) {
    PlayVoice(LoadAudioClip(filePath, SoundType::Voice), maxCount, volume, 1.0f, std::move(callBack), voiceSourceList);
}

void SoundManager::PlayVoice(const AudioClipPtr& clip, Action callBack, int maxCount, float volume, float pitch) {
    PlayVoice(clip, maxCount, volume, pitch, std::move(callBack), voiceSourceList);
}

void SoundManager::StopVoice() {
    std::vector<PlayingAudio> stopped = std::move(voiceSourceList);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    voiceSourceList.clear();
    for (PlayingAudio& a : stopped) a.StopDestroy();
}

// ---------------------------------------------------------------------------------------------------
// All channels: stop and fades

void SoundManager::StopAll() {
    StopBGM();
    StopSE();
    StopSELoop();
    StopVoice();
}

void SoundManager::StopAllFade(float interval) {
    // The stop waits for the end of the fade, so sounds started meanwhile are stopped with the
    // rest.
    FadeOut(interval, [this] { StopAll(); });
}

void SoundManager::FadeIn(float duration, Action callback) {
    // The square makes the rise slow at first: halfway through, p = 0.5 gives 0.25 of the normal
    // level. The minimum keeps a p above 1 from exceeding that level.
    Fade(duration, [](float p) { return std::min(p * p, 1.0f); }, std::move(callback));
}

void SoundManager::FadeOut(float duration, Action callback) {
    // The mirror image of FadeIn: 0.75 of the level is left halfway through, and 0 at the end.
    Fade(duration, [](float p) { return 1.0f - std::min(p * p, 1.0f); }, std::move(callback));
}

void SoundManager::Fade(float duration, std::function<float(float)> lerpToVolume, Action callback) {
    // On the real-time clock: a fade must end even while game time is slowed or frozen.
    BehaviourTimers::CallLerpRealtime(
        this, duration,
        [this, lerpToVolume](float p) {
            // The channel volumes are read afresh on each step and never written, so a volume
            // changed during the fade counts from the next step, and sounds started later use the
            // normal level. With music at 0.5, a factor of 0.25 and a track volume of 0.8, the
            // source is set to 0.1.
            const float f = lerpToVolume(p);
            if (Engine::AudioSource* bgm = bgmSource.get()) bgm->SetVolume(bgmVolume * f * uniqueBGMVolume);
            // The lists are walked anew on each step, so a sound that starts during the fade joins
            // it and one that ends simply drops out.
            for (PlayingAudio& a : seSourceList) a.ChangeVolume(seVolume * f);
            for (auto& [key, a] : seLoopSourceDic) a.ChangeVolume(seVolume * f);
            for (PlayingAudio& a : voiceSourceList) a.ChangeVolume(voiceVolume * f);
        },
        std::move(callback));
}

}  // namespace MyLib

using MyLib::SoundManager;
// Only the volumes are configurable; the on/off switches come from the player's settings in Awake.
REGISTER_COMPONENT(SoundManager, "SoundManager") {
    t.Field("bgmVolume", &SoundManager::bgmVolume);
    t.Field("seVolume", &SoundManager::seVolume);
    t.Field("voiceVolume", &SoundManager::voiceVolume);
}
