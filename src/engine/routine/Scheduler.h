// Scheduler: routines that wait across frames. A routine is a step function owned by a component; each
// call returns what it waits for next (the next frame, the next physics step, scaled seconds, the end
// of the frame, a condition, or done). The first step runs at once, inside Start(). A routine ends
// silently when its owner's object is deactivated or destroyed, or when it is stopped by handle.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class Component;

enum class WaitKind : uint8_t { NextFrame, PhysicsStep, Seconds, EndOfFrame, Until, Done };

struct Wait {
    WaitKind kind = WaitKind::Done;
    double seconds = 0;           // Seconds: scaled seconds to wait
    std::function<bool()> until;  // Until: resumes in the first frame where this is true

    static Wait NextFrame() { return {WaitKind::NextFrame}; }
    static Wait PhysicsStep() { return {WaitKind::PhysicsStep}; }
    static Wait Seconds(double s) { return {WaitKind::Seconds, s}; }
    static Wait EndOfFrame() { return {WaitKind::EndOfFrame}; }
    static Wait Until(std::function<bool()> f) { return {WaitKind::Until, 0, std::move(f)}; }
    static Wait Done() { return {WaitKind::Done}; }
};

// Handle of a routine: empty when 0; stays safe to use after the routine ended.
struct RoutineHandle {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Scheduler {
public:
    using Step = std::function<Wait()>;

    // Starts a routine on `owner` and runs its first step now. Refused (error logged, empty handle)
    // when the owner's object is not active.
    static RoutineHandle Start(Component* owner, Step step);
    static void Stop(RoutineHandle handle);
    static bool IsRunning(RoutineHandle handle);
    static void StopOwnedBy(Component* owner);
    static size_t RunningCount();

    // --- driven by the frame loop ---
    static void ResumeFrame();       // after Update: next-frame, seconds and condition waits
    static void ResumePhysicsStep(); // after each physics step
    static void ResumeEndOfFrame();  // after rendering
    static void Reset();
};

}  // namespace Engine
