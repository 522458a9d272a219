/*
 * Turns tween progress into an eased value with one closed formula per curve and no stored state.
 */
#include "engine/tween/Easing.h"

#include "engine/core/Math.h"

#include <cmath>

namespace Engine {

float Evaluate(Ease ease, float t) {
    // Progress below 0 or above 1 counts as 0 or 1, so a late frame cannot run a curve past its
    // end.
    t = Mathf::Clamp01(t);
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * Mathf::PI / 2);
        case Ease::OutSine: return std::sin(t * Mathf::PI / 2);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1) / 2;
        // The Back curves leave [0, 1] on the way: at t = 0.5 InBack gives about −0.088 and
        // OutBack about 1.088.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        // Four arcs of one parabola that meet at 1: at t = 1 / 2.75 the first gives 7.5625 /
        // 7.5625 = 1, then the others dip to 0.75, 0.9375 and 0.984375.
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
            if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            // At t = 1 the formula below gives about 1.0005, so both ends are returned exactly.
            if (t == 0 || t == 1) return t;
            constexpr float c4 = (2 * Mathf::PI) / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    // Reached only by a value outside the enumeration, which eases linearly.
    return t;
}

}  // namespace Engine
