// Runtime: the frame loop. It advances the clocks, steps physics as often as the accumulated scaled
// time asks, runs the component hooks, routines and tweens in a fixed order, renders, and performs the
// deferred destroys. Platform services (input, physics, rendering of cameras and UI, audio) plug in as
// modules with hooks at their points of the frame. The order is a contract the game relies on:
//
//   1. clocks: frame time (real in a window, a fixed 1/60 s headless), time scale applied
//   2. scene loads/unloads queued last frame; async asset completions
//   3. modules: BeginFrame (input)
//   4. physics, while the accumulator holds a step: Start → FixedUpdate → modules' FixedStep
//      (Box2D step, contact reports) → routines waiting for a physics step
//   5. Start → Update → routines waiting for a frame (next frame, seconds, conditions)
//   6. LateUpdate ("after all per-frame work") → tweens
//   7. render: clear → modules' Render (world cameras, then UI) → overlay pass (OnGUI) → captures
//      (screenshots, frame capture, ScreenCapture) → presentation
//   8. routines waiting for the end of the frame
//   9. deferred destroys; modules: EndFrame (audio mixing, presentation)
#pragma once
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*stepSeconds*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

class Runtime {
public:
    // Adds a platform module; modules run in the order they were added.
    static EngineModule* AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    static T* GetModule() {
        for (auto* m : Modules())
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }
    static void RemoveAllModules();
    // The modules in the order their hooks run.
    static std::vector<EngineModule*> Modules();

    // Runs one frame of `unscaledSeconds` real time.
    static void Frame(double unscaledSeconds);

    // Colour the screen is cleared to before the cameras draw.
    static void SetClearColor(Color c);
    // Writes a PNG of every Nth frame into `dir` (0: never).
    static void SetScreenshots(int everyNFrames, const std::string& dir);
    // Called by the frame loop with the finished frame, before presentation (tools, tests).
    static void SetFrameCapture(std::function<void(int64_t frame)> capture);
    // Whether a headless frame is rasterised even when nothing captures it (default true). Headless runs
    // that only want the simulation turn it off; frames due for a screenshot are always drawn.
    static void SetRasterizeUncapturedFrames(bool rasterize);
    // Longest stretch of game time one frame may simulate (seconds), whatever the clocks' own limit, so a
    // stall cannot snowball.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // Resets the physics accumulator (tests, fresh runtime).
    static void ResetAccumulator();
};

}  // namespace Engine
