/*
 * Multiplies volume factors up the parent chain, so 0.5 under a parent at 0.4 gives 0.2, and
 * pushes a changed factor out through AudioSystem::RefreshGains.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixerGroup* parent)
    : groupName(std::move(name)), parentGroup(parent) {}

void AudioMixerGroup::SetVolume(float factor) {
    // Tested before the clamp, which would let NaN through.
    if (!std::isfinite(factor)) factor = 0.0f;
    ownVolume = std::clamp(factor, 0.0f, 1.0f);
    AudioSystem::RefreshGains();
}

float AudioMixerGroup::EffectiveVolume() const {
    float v = ownVolume;
    for (const AudioMixerGroup* g = parentGroup; g; g = g->parentGroup) v *= g->ownVolume;
    return v;
}

}  // namespace Engine
