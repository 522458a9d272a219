/*
 * Desktop build's answer to the sound check: there is no wait.
 */
#include "engine/audio/SoundUnlock.h"

namespace Engine::SoundUnlock {

bool Unlocked() { return true; }

}  // namespace Engine::SoundUnlock
