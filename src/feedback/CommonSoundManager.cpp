/*
 * Gives game sound fronts clip loading, a combined sound and vibration call, and a stop for all
 * sounds, forwarding to the shared managers when they exist.
 */
#include "feedback/CommonSoundManager.h"

#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"

namespace MyLib {
namespace {
// The completion callback every game one-shot shares.
const Action kNoCallBack = [] {};
}  // namespace

std::shared_ptr<Engine::AudioClip> CommonSoundManager::LoadAudioClip(const Engine::AssetReference& assetReference) {
    // Created on the first load and reused, so all clips share one loader that goes with this
    // component.
    if (!_loader) _loader = std::make_unique<Engine::AssetLoader>();
    return _loader->Load<Engine::AudioClip>(assetReference.address);
}

void CommonSoundManager::PlaySeAndVibration(const std::shared_ptr<Engine::AudioClip>& clip, VibrationType vibration) {
    if (clip) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(clip, kNoCallBack, 1, 1.0f, 1.0f);
    }
    if (VibrationManager* vibrator = VibrationManager::Instance()) vibrator->PlayVibration(vibration);
}

// Stops sounds only; a running vibration isn't touched.
void CommonSoundManager::StopAll() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopAll();
}

}  // namespace MyLib
