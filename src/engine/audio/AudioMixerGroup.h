// AudioMixerGroup: one output group of the mixer (Master, and under it BGM, SE and Voice). A group
// has a volume factor (0..1) that multiplies the gain of every source routed to it and of every group
// under it. The groups belong to the AudioSystem and live for the whole process.
#pragma once
#include <string>

namespace Engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return groupName; }
    AudioMixerGroup* parent() const { return parentGroup; }
    // This group's own factor, clamped to 0..1. Changing it re-applies the gain of every source.
    float volume() const { return ownVolume; }
    void SetVolume(float factor);
    // The product of this group's factor and those of the groups above it.
    float EffectiveVolume() const;

private:
    std::string groupName;
    AudioMixerGroup* parentGroup;
    float ownVolume = 1.0f;
};

}  // namespace Engine
