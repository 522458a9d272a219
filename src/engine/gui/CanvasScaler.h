// CanvasScaler: how big a canvas unit is on screen. With ScaleWithScreenSize the canvas keeps the
// reference resolution (750 × 1334) and scales by the screen's width ratio, its height ratio, or a
// blend of the two on a log scale (matchWidthOrHeight 0: width, 1: height); ConstantPixelSize uses
// `scaleFactor` as it stands.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{750, 1334};  // pixels
    float matchWidthOrHeight = 0;            // 0 … 1
    float scaleFactor = 1;                   // ConstantPixelSize

    // Pixels per canvas unit on a screen of that size.
    float ScaleFor(Vector2 screenPixels) const;
};

}  // namespace Engine
