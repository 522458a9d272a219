/*
 * Plays one clip in one of two ways: through an OpenAL source, or, when source is 0, by counting
 * time itself. With a source, OpenAL holds the playing state and position; without one, the fields
 * state and position do, and AdvanceSimulated moves them. TakeDevice and DropDevice carry a sound
 * from one way to the other. Volume, pitch, loop and clip are kept in fields in both cases, so
 * they can be applied to a new source. startPosition belongs to a stopped voice and says where the
 * next Play begins.
 */
#include "engine/audio/AudioVoice.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;
}  // namespace

AudioVoice::AudioVoice() {
    // May be 0 when no output is open yet; being registered is what lets TakeDevice reach this
    // voice later.
    source = AudioSystem::NewSource();
    AudioSystem::Register(this);
    if (source) alSourcef(source, AL_PITCH, rate);
    ApplyGain();
}

AudioVoice::~AudioVoice() {
    AudioSystem::Unregister(this);
    if (source) {
        alSourceStop(source);
        // Detached before the members, and with them the clip reference, are destroyed, since an
        // attached buffer cannot be deleted.
        alSourcei(source, AL_BUFFER, 0);
        AudioSystem::DeleteSource(source);
    }
}

AudioVoice::State AudioVoice::DeviceState() const {
    if (!source) return state;
    ALint s = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &s);
    if (s == AL_PLAYING) return State::Playing;
    if (s == AL_PAUSED) return State::Paused;
    // Also covers the initial state that a rewound source is in.
    return State::Stopped;
}

void AudioVoice::AttachClip() {
    if (!source) return;
    alSourcei(source, AL_BUFFER, currentClip ? static_cast<ALint>(AudioSystem::BufferFor(*currentClip)) : 0);
}

void AudioVoice::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    // The old buffer has to be off the source before the assignment below may let go of the old
    // clip.
    if (source) alSourcei(source, AL_BUFFER, 0);
    currentClip = std::move(clip);
    AttachClip();
}

void AudioVoice::SetVolume(float factor) {
    // A value that is not finite gives silence, whereas in SetPitch it gives normal speed.
    gainFactor = std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 0.0f;
    ApplyGain();
}

void AudioVoice::SetPitch(float factor) {
    rate = std::isfinite(factor) ? std::clamp(factor, kMinPitch, kMaxPitch) : 1.0f;
    if (source) alSourcef(source, AL_PITCH, rate);
}

void AudioVoice::SetMute(bool mute) {
    muted = mute;
    ApplyGain();
}

void AudioVoice::SetLoop(bool loop) {
    looping = loop;
    if (source) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::SetOutput(AudioMixerGroup* outputGroup) {
    group = outputGroup;
    ApplyGain();
}

void AudioVoice::ApplyGain() {
    if (!source) return;
    // A voice without a group follows Master. With a factor of 0.5, a group at 0.8 and Master at
    // 0.5, the gain is 0.5 * 0.8 * 0.5 = 0.2.
    const float groupVolume = group ? group->EffectiveVolume() : AudioSystem::Master().EffectiveVolume();
    alSourcef(source, AL_GAIN, muted ? 0.0f : gainFactor * groupVolume);
}

void AudioVoice::Play() {
    if (!currentClip) return;
    const double start = startPosition;
    // Used up by this call, so another Play starts from the beginning unless SetTime comes in
    // between.
    startPosition = 0.0;
    if (source) {
        // Makes Play restart a sound that is already playing or paused. An offset set on a rewound
        // source takes effect at alSourcePlay.
        alSourceRewind(source);
        if (start > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(start));
        alSourcePlay(source);
        return;
    }
    state = State::Playing;
    position = start;
}

void AudioVoice::Pause() {
    if (source) {
        if (DeviceState() == State::Playing) alSourcePause(source);
        return;
    }
    if (state == State::Playing) state = State::Paused;
}

void AudioVoice::UnPause() {
    if (source) {
        // Checked because alSourcePlay resumes only a paused source; it would restart a playing
        // one and start a stopped one.
        if (DeviceState() == State::Paused) alSourcePlay(source);
        return;
    }
    if (state == State::Paused) state = State::Playing;
}

void AudioVoice::Stop() {
    startPosition = 0.0;
    if (source) {
        alSourceStop(source);
        alSourceRewind(source);
        return;
    }
    state = State::Stopped;
    position = 0.0;
}

bool AudioVoice::isPlaying() const { return DeviceState() == State::Playing; }
bool AudioVoice::isPaused() const { return DeviceState() == State::Paused; }

float AudioVoice::time() const {
    // A stopped voice reports where the next Play would begin, so the value given to SetTime can
    // be read back.
    if (DeviceState() == State::Stopped) return static_cast<float>(startPosition);
    if (source) {
        ALfloat offset = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    return static_cast<float>(position);
}

void AudioVoice::SetTime(float seconds) {
    const double length = currentClip ? currentClip->length() : 0.0;
    // Unusable times are adjusted, not refused: negative and non-finite ones become 0, as does any
    // time without a clip.
    double t = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
    if (length <= 0.0) t = 0.0;
    else if (t >= length) t = std::nextafter(length, 0.0);
    if (DeviceState() == State::Stopped) {
        startPosition = t;
        return;
    }
    if (source) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(t));
    else position = t;
}

void AudioVoice::AdvanceSimulated(double seconds) {
    if (source || state != State::Playing || !currentClip) return;
    // Pitch scales the time that passes. A 2.0 s clip at 1.9 s with pitch 1.5 reaches 2.2 s after
    // 0.2 s; looping, it goes on at 0.2 s, otherwise it stops.
    position += seconds * rate;
    const double length = currentClip->length();
    if (position < length) return;
    if (looping && length > 0.0) {
        position = std::fmod(position, length);
    } else {
        state = State::Stopped;
        position = 0.0;
    }
}

void AudioVoice::TakeDevice() {
    if (source) return;
    source = AudioSystem::NewSource();
    if (!source) return;
    // The new source starts with OpenAL's defaults, so the stored settings are applied again. The
    // clip must be attached before the offset is set, as seconds mean nothing without a buffer.
    alSourcef(source, AL_PITCH, rate);
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    ApplyGain();
    AttachClip();
    const State was = state;
    state = State::Stopped;
    if (was == State::Stopped || !currentClip) return;
    if (position > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(position));
    alSourcePlay(source);
    // OpenAL pauses only a playing source, so a paused voice is started first and then halted at
    // its position.
    if (was == State::Paused) alSourcePause(source);
    position = 0.0;
}

void AudioVoice::DropDevice() {
    if (!source) return;
    // State and offset are read before the stop, which would reset both.
    const State was = DeviceState();
    ALfloat offset = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &offset);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    AudioSystem::DeleteSource(source);
    source = 0;
    state = was;
    position = was == State::Stopped ? 0.0 : offset;
}

}  // namespace Engine
