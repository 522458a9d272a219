// Physics2DSettings: the project-wide 2D physics settings (content: assets/settings/Physics2D.json —
// gravity, solver iterations, whether queries hit triggers, the default physics step and the layer
// collision matrix), one set per process, loaded on first use. The world steps with them; Physics2D
// changes them at run time and applies the change to the running world.
#pragma once
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>

namespace Engine {

struct Physics2DSettings {
    Vector2 gravity{0.0f, -9.81f};     // world units per second squared
    int velocityIterations = 8;        // solver iterations per step
    int positionIterations = 3;
    bool queriesHitTriggers = true;    // ray casts (2D and the 3D screen ray) report trigger colliders
    float defaultFixedTimestep = 0.02f;  // seconds of game time per physics step at start-up
    // Row l: the layers that layer l collides with (bit per layer). Symmetric.
    std::array<uint32_t, 32> collisionMask{};
    Physics2DSettings() { collisionMask.fill(0xffffffffu); }

    // Layers a and b collide (true) or pass through each other; kept symmetric.
    void SetCollides(int a, int b, bool collide);

    // The process-wide settings (a declared singleton), read from "settings/Physics2D.json" on first
    // use (defaults when the file is missing or bad). The physics world and the 2D queries read them
    // here; changes that must reach a running world go through Physics2D.
    static Physics2DSettings& Current();
    // Replaces the current settings with the file's (defaults when it is missing or bad).
    static void ReloadCurrent();
    // Parses settings text into `out`; false (and an error naming `fileName` and the entry) when bad,
    // leaving `out` untouched.
    static bool Parse(const std::string& jsonText, const std::string& fileName, Physics2DSettings& out);
};

}  // namespace Engine
