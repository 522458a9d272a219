// The page sets window.stretchcarSoundUnlocked on the first touch, click or key (web/page.js). Under
// node (the unit tests) there is no page to wait for.
#include "engine/audio/SoundUnlock.h"

#include <emscripten.h>

namespace Engine::SoundUnlock {
namespace {
EM_JS(int, StretchCarSoundUnlocked, (), {
    return typeof window === 'undefined' || window['stretchcarSoundUnlocked'] ? 1 : 0;
});
}  // namespace

bool Unlocked() { return StretchCarSoundUnlocked() != 0; }

}  // namespace Engine::SoundUnlock
