// Haptics: the device's own vibrator, where the platform has one the game can reach. In the browser it
// is navigator.vibrate (Android's browsers; iOS Safari and desktop browsers have none and report
// false); the desktop has none (DesktopNativeBridge rumbles a game controller instead).
#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

class Haptics {
public:
    // Plays `pattern`: alternating on and off times in milliseconds, starting with on. False when
    // there is no vibrator to play it (or the pattern is empty).
    static bool Vibrate(const std::vector<uint32_t>& pattern);
};

}  // namespace Engine
