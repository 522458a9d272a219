// SoundUnlock: whether the page may make sound yet. Always on the desktop. In the browser a page's
// audio stays silent until the player has touched it (clicked, pressed a key), and an audio context
// made before then starts suspended: the sound device opens after that first touch.
#pragma once

namespace Engine::SoundUnlock {

bool Unlocked();

}  // namespace Engine::SoundUnlock
