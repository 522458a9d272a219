// InitializeRuntimeSettings: start-up settings applied once, before the first scene loads. It creates
// the object that carries the application-wide managers ("DontDestroyObject") and keeps it alive
// across scene loads, fixes the frame rate at 60, limits a frame's game time and turns multi-touch off.
#pragma once

namespace Project::Common {

struct InitializeRuntimeSettings {
    // False when the start-up object could not be created (the error is logged).
    static bool Initialize();
    static constexpr const char* kStartupObjectAddress = "DontDestroyObject";
    // Longest frame in game time, seconds (a longer one plays slower).
    static constexpr float kMaximumFrameSeconds = 0.1f;
};

}  // namespace Project::Common
