// Easing: the standard easing curves, each mapping progress t in [0, 1] to an eased value (0 → 0, 1 → 1).
#pragma once

namespace Engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    OutBounce,
    OutElastic,
};

float Evaluate(Ease ease, float t);

}  // namespace Engine
