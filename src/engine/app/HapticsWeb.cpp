// Haptics in the browser: navigator.vibrate, where the browser has it. A browser that has it but
// refuses (no touch on the page yet) reports false as well.
#include "engine/app/Haptics.h"

#include <emscripten.h>

namespace Engine {
namespace {
EM_JS(int, StretchCarVibrate, (const uint32_t* pattern, int count), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    var times = [];
    for (var i = 0; i < count; ++i) times.push(HEAPU32[(pattern >> 2) + i]);
    try {
        return navigator.vibrate(times) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
}  // namespace

bool Haptics::Vibrate(const std::vector<uint32_t>& pattern) {
    if (pattern.empty()) return false;
    return StretchCarVibrate(pattern.data(), static_cast<int>(pattern.size())) != 0;
}

}  // namespace Engine
