// CommonSoundManager: what every game's sound front shares: loading clips through an asset loader
// bound to this object (released with it), playing a clip together with a vibration, and stopping
// every sound.
#pragma once
#include "device/VibrationType.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <memory>

namespace MyLib {

class CommonSoundManager : public Engine::Component {
public:
    std::shared_ptr<Engine::AudioClip> LoadAudioClip(const Engine::AssetReference& assetReference);
    // One copy at a time of the clip (playing it again restarts it); vibrates also without a clip.
    void PlaySeAndVibration(const std::shared_ptr<Engine::AudioClip>& clip, VibrationType vibration);
    void StopAll();

private:
    std::unique_ptr<Engine::AssetLoader> _loader;
};

}  // namespace MyLib
