// TimerHandle: the handle of one running timer. The scheduler owns the timer; a component stores the
// handle in a field and passes it back to BehaviourTimers::SafeStopRoutine. A default handle is empty;
// a handle of a finished timer stays safe to stop (nothing happens).
#pragma once
#include "engine/routine/Scheduler.h"

namespace MyLib {

struct TimerHandle {
    Engine::RoutineHandle routine;
    explicit operator bool() const { return static_cast<bool>(routine); }
    bool IsRunning() const { return Engine::Scheduler::IsRunning(routine); }
    bool operator==(const TimerHandle&) const = default;
};

}  // namespace MyLib
