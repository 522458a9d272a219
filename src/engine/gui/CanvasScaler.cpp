/*
 * Works out how many pixels one canvas unit covers on a given screen.
 */
#include "engine/gui/CanvasScaler.h"

#include "engine/core/Registry.h"

ENGINE_ENUM_NAMES(Engine::ScaleMode, {"ConstantPixelSize", Engine::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", Engine::ScaleMode::ScaleWithScreenSize});

namespace Engine {

REGISTER_COMPONENT(CanvasScaler, "CanvasScaler") {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    // A reference side of 0 or less cannot be divided by, so it falls back to the fixed scale.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1;
    // On a 1500 × 1334 screen the ratios are 2 and 1, their logs 1 and 0; a match of 0.5 gives
    // 2^0.5, about 1.41.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace Engine
