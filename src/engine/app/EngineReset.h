// EngineReset: the engine as a fresh process has it, in one call. Every start of a run (the
// executable, the test driver and fixtures, the tools, the benchmarks) and every end of one goes
// through it, so each of them resets the same set:
//   - the world: scenes, the objects kept across loads, queued loads and destroys, the routines
//     waiting in the scheduler and the running tweens;
//   - the frame loop's modules (physics, render, UI, audio mixing) and its physics accumulator;
//   - the clocks (frame count, time scale, step length) and the input (queued and held events);
//   - the screen captures waiting for a frame, a quit asked for and a failure reported.
// It keeps what belongs to the process rather than to a run: the listeners set on the clocks and the
// input, the screen and its simulated phone, the asset and data folders, the event log.
#pragma once

namespace Engine {

void ResetAll();

}  // namespace Engine
