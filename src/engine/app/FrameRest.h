// FrameRest: lets a window's frame loop rest while the picture holds still, instead of building and
// comparing a frame on every display refresh (a still title otherwise costs several times a bare window).
// After each frame the loop tells it whether the picture changed and whether input came in; it answers
// how long the loop may rest before the next frame, in real seconds. Things that change the picture on
// their own at known moments (an animation sampled a few times a second) say when they next change with
// WakeWithin; things that change it on every frame keep the loop awake with KeepAwake (running tweens do
// so by themselves). Any input or window event ends a rest at once (the loop waits on the event queue).
//
// The rules, in the order they are applied:
//   - input in the last kAfterInput seconds, a finger held down, a running tween, or a KeepAwake: no rest;
//   - a frame that changed nothing on screen: rest until the earliest wake asked for, at most kLongestRest;
//   - a frame that changed the picture: rest until the earliest wake asked for (never without one), and
//     only if a frame that changed nothing was seen in the last kStillProof seconds, which shows that
//     nothing else on screen moves on every frame. Something that starts moving by itself while a sampled
//     animation runs is thus seen at full rate within kStillProof seconds.
// A rest shorter than a display frame is not taken. One per process; headless runs and replays never ask
// it (their frames follow the virtual clock).
#pragma once

namespace Engine {

class FrameRest {
public:
    // Seconds of real time; below the game's longest frame (0.1 s), so a rest costs no game time.
    static constexpr double kLongestRest = 0.08;
    static constexpr double kAfterInput = 0.5;   // seconds of real time
    static constexpr double kStillProof = 0.5;   // seconds of real time

    // The picture changes by itself `seconds` of real time from now (at the latest); 0 or less: next frame.
    static void WakeWithin(double seconds);
    // The picture changes on every frame (this frame's request; asked again each frame).
    static void KeepAwake() { WakeWithin(0); }

    // After a frame at `now` (seconds on the loop's clock): how long the loop may rest (0: not at all). The
    // frame's wake requests are used up. `displayFrame`: the length of one display frame (seconds).
    static double AfterFrame(bool pictureChanged, bool input, double now, double displayFrame);
    // Whether the rest decided after the last frame still holds at `now`, and what is left of it (seconds).
    static bool Resting(double now) { return Remaining(now) > 0; }
    static double Remaining(double now);
    // Ends the current rest (an event came in).
    static void Wake();
    // Whether the loop rested before the frame now running: its length is then the rest's, not the
    // time the device took (a frame rate measurement leaves it out).
    static bool FollowsRest();

    // The loop's clock: seconds since the process started (steady).
    static double Now();
    // Back to the state of a fresh process (tests, a new run).
    static void Reset();
};

}  // namespace Engine
