// Time: the engine's clocks. Scaled and unscaled frame time, the global time scale, the physics step
// length (changeable at run time), the frame count and the unscaled clock since start-up.
// One set of clocks per process (a declared singleton: the frame loop advances it, everyone reads it).
// All durations are seconds; "scaled" means multiplied by the global time scale.
#pragma once
#include <cstdint>

namespace Engine {

class Time {
public:
    // The frame rate the game's per-frame tuning was measured at: a rule that acts once per frame scales
    // its effect by frameScale() so that a second of game time gets the same effect at any frame rate.
    static constexpr int kReferenceFrameRate = 60;

    // Length of the last frame in game time (unscaled, at most maximumDeltaTime, × timeScale); 0 while
    // time is frozen.
    static float deltaTime();
    // Longest stretch of real time one frame turns into game time (seconds; 0: no limit, the start-up
    // value): with a limit, a hitch or a very slow device plays slower rather than in leaps.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    // The last frame's game time in reference frames at the current time scale: 1 for a 1/60 s frame
    // (exactly, within 0.01 %), 0.5 at 120 fps, 3 at 20 fps, 0 while time is frozen.
    static float frameScale();
    // The same in real time, whatever the time scale: 1 for a 1/60 s frame, 3 at 20 fps (limited like
    // deltaTime). For what counts frames of a person's time, such as a bot's reactions.
    static float realFrameScale();
    // Length of the last frame in real time.
    static float unscaledDeltaTime();
    // Running average of deltaTime (exponential, as engines smooth it).
    static float smoothDeltaTime();
    // Game time covered by one physics step (seconds of game time).
    static float fixedDeltaTime();
    // Game time the physics steps taken so far have covered (the sum of their lengths), counting the
    // running step. What runs by steps catches up by its difference over a pause.
    static double fixedTime();
    static void setFixedDeltaTime(float seconds);
    // Real time that passed between the last two physics steps.
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    // Game time since start-up (sum of deltaTime).
    static double time();
    // Real time since start-up.
    static double realtimeSinceStartup();
    static int64_t frameCount();
    // Frames per second the loop aims for (the window paces itself to it; headless frames are 1/fps).
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // True while the frame loop is inside a physics step.
    static bool inFixedTimeStep();
    // Game time of one 60 fps frame at the current scale: deltaTime() ÷ frameScale() (0 while frozen).
    static float referenceFrameDeltaTime();
    // During a physics step: which 60 fps frame of this frame's game time the step falls in, counting
    // from 0. A 60 fps game runs every step in frame 0, after the previous frame's per-frame work; in a
    // 20 fps frame the steps fall in frames 0, 1 and 2, and a per-frame rule that acts on the physics
    // can run again for frames 1 and 2 in their first step, as a 60 fps game would have between its
    // frames. 0 outside physics steps and while time is frozen.
    static int fixedStepReferenceFrame();

    // --- driven by the frame loop ---
    static void BeginFrame(double unscaledSeconds);
    // A physics step begins; `unscaledStep` is its length in real seconds (the game-time step ÷ the scale).
    static void BeginFixedStep(double unscaledStep);
    static void EndFixedStep();
    // Where the step about to run ends, in game seconds from the start of this frame's game time (at
    // most deltaTime; less than the step's length for a step that finishes time left by earlier frames).
    static void SetFixedStepEnd(double gameSecondsIntoFrame);
    // Back to start-up values (tests and a fresh runtime).
    static void Reset();
    // Called on every change of the global time scale (the event log listens).
    using ScaleListener = void (*)(float);
    static void SetScaleListener(ScaleListener listener);
};

}  // namespace Engine
