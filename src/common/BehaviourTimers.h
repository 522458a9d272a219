// BehaviourTimers: delayed calls, progress calls (lerps) and repeating ticks, each started on an owner
// component and run by the engine's routine scheduler. The first step runs inside the starting call;
// a timer ends silently (no further callback) when its owner's object is deactivated or destroyed or
// when it is stopped with SafeStopRoutine. Durations and intervals are seconds (32-bit floats); the
// progress value is linear in time — callers apply their own easing.
#pragma once
#include "common/ActionExtensions.h"
#include "common/TimerHandle.h"

namespace Engine {
class Component;
}

namespace MyLib {

class BehaviourTimers {
public:
    using Owner = Engine::Component*;

    // Stops the timer when the handle is not empty; an empty or finished handle is ignored.
    static void SafeStopRoutine(Owner owner, const TimerHandle& handle);

    // Delayed calls.
    static TimerHandle CallWaitForOneFrame(Owner owner, Action act);
    static TimerHandle CallWaitForFrame(Owner owner, int frameCount, Action act);
    static TimerHandle CallWaitForOnePhysicsStep(Owner owner, Action act);
    static TimerHandle CallWaitForPhysicsSteps(Owner owner, int frameCount, Action act);
    static TimerHandle CallWaitForSeconds(Owner owner, float seconds, Action act);

    // Elapsed time: act receives the elapsed seconds, callback runs at the end.
    static TimerHandle CallWaitForSeconds(Owner owner, float seconds, ActionFloat act, Action callback);
    static TimerHandle CallWaitForRealTimeSeconds(Owner owner, float seconds, Action callback);
    static TimerHandle CallWaitForRealTimeSeconds(Owner owner, float seconds, ActionFloat act, Action callback);

    // Progress from 0 to 1 over a duration.
    static TimerHandle CallLerp(Owner owner, float duration, ActionFloat act,
                                Action callback = ActionExtensions::EmptyAction);
    static TimerHandle CallFixedLerp(Owner owner, float duration, ActionFloat act,
                                     Action callback = ActionExtensions::EmptyAction);
    static TimerHandle CallFixedLerpRealTime(Owner owner, float duration, ActionFloat act,
                                             Action callback = ActionExtensions::EmptyAction);
    static TimerHandle CallLerpSmooth(Owner owner, float duration, ActionFloat act,
                                      Action callback = ActionExtensions::EmptyAction);
    static TimerHandle CallLerpRealtime(Owner owner, float duration, ActionFloat act,
                                        Action callback = ActionExtensions::EmptyAction);

    // Repeating ticks: action receives the running tick count.
    static TimerHandle CallTimer(Owner owner, float seconds, float interval, ActionInt action,
                                 Action callback = ActionExtensions::EmptyAction);
    static TimerHandle CallTimer(Owner owner, float seconds, float firstTime, float interval, ActionInt action,
                                 Action callback = ActionExtensions::EmptyAction);
    static TimerHandle CallTimerRealtime(Owner owner, float seconds, float interval, ActionInt action, Action callback);

    // Endless ticker: pass this as `seconds`.
    static constexpr float kForever = 3.4028235e38f;
};

}  // namespace MyLib
