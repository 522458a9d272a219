/*
 * Decides after each frame how long the loop may rest, from one process-wide state. Wake requests
 * made during a frame shrink a single earliest time, which AfterFrame consumes and turns into a
 * rest deadline. Remaining then measures against that deadline, and Wake erases it.
 */
#include "engine/app/FrameRest.h"

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace Engine {
namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
// A rest ends a little early rather than late: the wait is in whole milliseconds.
constexpr double kSlack = 0.001;

struct State {
    double wake = kNever;  // this frame's earliest wake request, seconds from its frame
    // Minus infinity stands for "never happened", so the first comparisons need no special case.
    double restUntil = -kNever;
    double lastInput = -kNever;
    double lastStill = -kNever;
    bool rested = false;  // the last AfterFrame decided a rest
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void FrameRest::WakeWithin(double seconds) { S().wake = std::min(S().wake, std::max(0.0, seconds)); }

double FrameRest::AfterFrame(bool pictureChanged, bool input, double now, double displayFrame) {
    State& s = S();
    double wake = s.wake;
    // Requests last one frame, so whatever still animates must ask again before the next call.
    s.wake = kNever;
    s.restUntil = -kNever;
    s.rested = false;
    if (input) s.lastInput = now;
    if (!pictureChanged) s.lastStill = now;
    if (Tweens::ActiveCount() > 0) wake = 0;
    if (now - s.lastInput < kAfterInput || wake <= 0) return 0;
    double rest = 0;
    if (!pictureChanged) rest = std::min(wake, kLongestRest);
    else if (wake < kNever && now - s.lastStill <= kStillProof) rest = std::min(wake, kLongestRest);
    // With a display frame of 0.0167 s, a wake in 0.02 s gives a rest and one in 0.01 s gives
    // none.
    if (rest < displayFrame) return 0;
    s.restUntil = now + rest;
    s.rested = true;
    return rest;
}

double FrameRest::Remaining(double now) {
    const double left = S().restUntil - now;
    return left > kSlack ? left : 0;
}

// Leaves `rested` alone, so a frame after a rest cut short still counts as following one.
void FrameRest::Wake() { S().restUntil = -kNever; }
bool FrameRest::FollowsRest() { return S().rested; }

double FrameRest::Now() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FrameRest::Reset() { S() = State{}; }

}  // namespace Engine
