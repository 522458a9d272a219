// Tweens: a small tween runner. A tween moves one float from a start to an end value over a duration
// (seconds of scaled or of real time) along an easing curve and hands each value to a setter. It is
// tied to a target object: when the target is destroyed the tween ends silently. Tweens run once per
// frame after LateUpdate. Vector and colour tweens are built on the float tween (progress 0..1).
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

#include <cstdint>
#include <functional>

namespace Engine {

struct TweenHandle {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenHandle&) const = default;
};

enum class LoopType { Restart, Yoyo };

struct TweenSettings {
    Ease ease = Ease::OutQuad;
    bool unscaled = false;  // real time instead of game time
    float delay = 0;        // seconds before the tween starts moving
    int loops = 1;          // −1: forever
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
};

class Tweens {
public:
    // Starts a tween now; the setter receives `from` at once.
    static TweenHandle To(Object* target, float from, float to, float duration, std::function<void(float)> setter,
                          TweenSettings settings = {});
    static TweenHandle ToVector(Object* target, Vector3 from, Vector3 to, float duration,
                                std::function<void(const Vector3&)> setter, TweenSettings settings = {});
    static TweenHandle ToColor(Object* target, Color from, Color to, float duration,
                               std::function<void(const Color&)> setter, TweenSettings settings = {});
    // Ends a tween; with complete = true it first jumps to its end value and runs onComplete.
    static void Kill(TweenHandle handle, bool complete = false);
    static bool IsActive(TweenHandle handle);
    static int KillTarget(Object* target);
    static size_t ActiveCount();

    // --- driven by the frame loop ---
    static void Update(float deltaTime, float unscaledDeltaTime);
    static void Reset();
};

}  // namespace Engine
