/*
 * Plays an uncapped one-shot when the clip starts, or nothing without a sound manager.
 */
#include "feedback/PlaySETimelineClipState.h"

#include "feedback/SoundManager.h"

namespace MyLib {

void PlaySETimelineClipState::OnClipStart(Engine::Object* /*binding*/) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(playSEFilename, 0, 1.0f, 1.0f);
}

}  // namespace MyLib
