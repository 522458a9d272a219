#include "common/BehaviourTimers.h"

#include "engine/time/Time.h"

#include <climits>
#include <cmath>
#include <memory>

namespace MyLib {

using Engine::Scheduler;
using Engine::Time;
using Engine::Wait;

namespace {

TimerHandle Run(BehaviourTimers::Owner owner, Scheduler::Step step) { return TimerHandle{Scheduler::Start(owner, std::move(step))}; }

// The unscaled clock as a 32-bit float reading, as the timers measure real time.
float Clock() { return static_cast<float>(Time::realtimeSinceStartup()); }

// Waits `count` resumptions of `wait`, then runs act (at once for count <= 0).
TimerHandle CountedWait(BehaviourTimers::Owner owner, int count, Action act, Wait (*wait)()) {
    auto i = std::make_shared<int>(0);
    auto first = std::make_shared<bool>(true);
    return Run(owner, [=]() {
        if (!*first) ++*i;
        *first = false;
        if (*i >= count) {
            act();
            return Wait::Done();
        }
        return wait();
    });
}

// The shape shared by the accumulating lerps: 0 at once, then t += step() / duration each resumption.
TimerHandle AccumulatingLerp(BehaviourTimers::Owner owner, float duration, ActionFloat act, Action callback,
                             float (*clockStep)(), Wait (*wait)()) {
    auto t = std::make_shared<float>(0.0f);
    auto first = std::make_shared<bool>(true);
    return Run(owner, [=]() {
        if (*first) {
            *first = false;
            act(0.0f);
            return wait();
        }
        // A zero duration completes on the first resumption instead of dividing by zero.
        *t = duration > 0 ? *t + clockStep() / duration : 1.0f;
        if (*t >= 1.0f) {
            act(1.0f);
            callback();
            return Wait::Done();
        }
        act(*t);
        return wait();
    });
}

// Waits once for `wait`, then runs act.
TimerHandle AfterOneWait(BehaviourTimers::Owner owner, Wait wait, Action act) {
    auto first = std::make_shared<bool>(true);
    return Run(owner, [=]() {
        if (*first) {
            *first = false;
            return wait;
        }
        act();
        return Wait::Done();
    });
}

// The shape shared by the real-time timers: at once step(0), then every frame step(e) with e the real
// seconds since the start, until `seconds` have passed; the final step gets e = `seconds` exactly (and
// `done`) and is followed by the callback in the same frame.
TimerHandle RealTimeProgress(BehaviourTimers::Owner owner, float seconds, std::function<void(float, bool)> step,
                             Action callback) {
    auto start = std::make_shared<float>(0.0f);
    auto first = std::make_shared<bool>(true);
    return Run(owner, [=]() {
        if (*first) {
            *first = false;
            *start = Clock();
            step(0.0f, false);
            return Wait::NextFrame();
        }
        const float e = Clock() - *start;
        if (seconds <= e) {
            step(seconds, true);
            callback();
            return Wait::Done();
        }
        step(e, false);
        return Wait::NextFrame();
    });
}

float ScaledStep() { return Time::deltaTime(); }
float FixedStep() { return Time::fixedDeltaTime(); }
float FixedRealStep() { return Time::fixedUnscaledDeltaTime(); }
float SmoothStep() { return Time::smoothDeltaTime(); }

}  // namespace

void BehaviourTimers::SafeStopRoutine(Owner, const TimerHandle& handle) {
    if (!handle) return;
    Scheduler::Stop(handle.routine);
}

TimerHandle BehaviourTimers::CallWaitForOneFrame(Owner owner, Action act) {
    return AfterOneWait(owner, Wait::NextFrame(), std::move(act));
}

TimerHandle BehaviourTimers::CallWaitForFrame(Owner owner, int frameCount, Action act) {
    return CountedWait(owner, frameCount, std::move(act), &Wait::NextFrame);
}

TimerHandle BehaviourTimers::CallWaitForOnePhysicsStep(Owner owner, Action act) {
    return AfterOneWait(owner, Wait::PhysicsStep(), std::move(act));
}

TimerHandle BehaviourTimers::CallWaitForPhysicsSteps(Owner owner, int frameCount, Action act) {
    return CountedWait(owner, frameCount, std::move(act), &Wait::PhysicsStep);
}

TimerHandle BehaviourTimers::CallWaitForSeconds(Owner owner, float seconds, Action act) {
    return AfterOneWait(owner, Wait::Seconds(seconds), std::move(act));
}

TimerHandle BehaviourTimers::CallWaitForSeconds(Owner owner, float seconds, ActionFloat act, Action callback) {
    auto t = std::make_shared<float>(0.0f);
    auto first = std::make_shared<bool>(true);
    return Run(owner, [=]() {
        if (*first) {
            *first = false;
            act(0.0f);
            return Wait::NextFrame();
        }
        *t += Time::deltaTime();
        act(*t);
        if (!(*t < seconds)) {
            callback();
            return Wait::Done();
        }
        return Wait::NextFrame();
    });
}

TimerHandle BehaviourTimers::CallWaitForRealTimeSeconds(Owner owner, float seconds, Action callback) {
    return CallWaitForRealTimeSeconds(owner, seconds, ActionExtensions::EmptyActionFloat, std::move(callback));
}

TimerHandle BehaviourTimers::CallWaitForRealTimeSeconds(Owner owner, float seconds, ActionFloat act, Action callback) {
    // Elapsed real seconds, the last value clamped to `seconds`.
    return RealTimeProgress(owner, seconds, [act](float e, bool) { act(e); }, std::move(callback));
}

TimerHandle BehaviourTimers::CallLerp(Owner owner, float duration, ActionFloat act, Action callback) {
    return AccumulatingLerp(owner, duration, std::move(act), std::move(callback), &ScaledStep, &Wait::NextFrame);
}

TimerHandle BehaviourTimers::CallFixedLerp(Owner owner, float duration, ActionFloat act, Action callback) {
    return AccumulatingLerp(owner, duration, std::move(act), std::move(callback), &FixedStep, &Wait::PhysicsStep);
}

TimerHandle BehaviourTimers::CallFixedLerpRealTime(Owner owner, float duration, ActionFloat act, Action callback) {
    return AccumulatingLerp(owner, duration, std::move(act), std::move(callback), &FixedRealStep, &Wait::PhysicsStep);
}

TimerHandle BehaviourTimers::CallLerpSmooth(Owner owner, float duration, ActionFloat act, Action callback) {
    return AccumulatingLerp(owner, duration, std::move(act), std::move(callback), &SmoothStep, &Wait::NextFrame);
}

TimerHandle BehaviourTimers::CallLerpRealtime(Owner owner, float duration, ActionFloat act, Action callback) {
    // Progress computed from the clock each frame (not accumulated): e ÷ duration, exactly 1 at the end.
    return RealTimeProgress(owner, duration, [act, duration](float e, bool done) { act(done ? 1.0f : (duration > 0 ? e / duration : 0.0f)); },
                            std::move(callback));
}

TimerHandle BehaviourTimers::CallTimer(Owner owner, float seconds, float interval, ActionInt action, Action callback) {
    return CallTimer(owner, seconds, 0.0f, interval, std::move(action), std::move(callback));
}

TimerHandle BehaviourTimers::CallTimer(Owner owner, float seconds, float firstTime, float interval, ActionInt action,
                                       Action callback) {
    struct S {
        float t = 0, a = 0;
        int n = 1;
        bool first = true;
    };
    auto s = std::make_shared<S>();
    return Run(owner, [=]() {
        if (s->first) {
            s->first = false;
            s->a = firstTime;
            return Wait::NextFrame();
        }
        float dt = Time::deltaTime();
        s->t += dt;
        s->a += dt;
        if (interval > 0) {
            while (s->a >= interval) {
                s->a -= interval;
                s->n++;
                action(s->n);
            }
        } else if (dt > 0) {
            // A non-positive interval would tick forever within one frame: tick once per frame instead.
            s->a = 0;
            s->n++;
            action(s->n);
        }
        if (!(s->t < seconds)) {
            callback();
            return Wait::Done();
        }
        return Wait::NextFrame();
    });
}

TimerHandle BehaviourTimers::CallTimerRealtime(Owner owner, float seconds, float interval, ActionInt action, Action callback) {
    struct S {
        float start = 0;
        int k = 0;
        bool first = true;
    };
    auto s = std::make_shared<S>();
    return Run(owner, [=]() {
        if (s->first) {
            s->first = false;
            s->start = Clock();
            action(1);
            return Wait::NextFrame();
        }
        float e = Clock() - s->start;
        float qf = e / interval;
        // Truncation toward zero; values outside the integer range (infinity) give the smallest int.
        int q = (std::isfinite(qf) && qf < 2147483648.0f && qf > -2147483648.0f) ? static_cast<int>(qf) : INT_MIN;
        if (q != s->k) {
            s->k = q;
            action(s->k + 1);
        }
        if (!(e < seconds)) {
            callback();
            return Wait::Done();
        }
        return Wait::NextFrame();
    });
}

}  // namespace MyLib
