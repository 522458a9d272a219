// The canvas scaler at the phone sizes the game meets: 750 × 1334, 1080 × 1920, 1080 × 2340.
#include "engine/gui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {
// Tabulates screen sizes and match values with the scale expected for each, then checks that
// constant pixel size returns the set factor.
struct ScaleCase {
    float w, h, match, expected;
};
}  // namespace

TEST(CanvasScaler, ScalesByWidthHeightOrTheirLogBlend) {
    CanvasScaler s;
    const float blend1920 = std::sqrt(1.44f * (1920.0f / 1334.0f));
    // Halfway in log space is the geometric mean: 1.44 for the width and 2340 / 1334 ≈ 1.754 for
    // the height give about 1.589.
    const float blend2340 = std::sqrt(1.44f * (2340.0f / 1334.0f));
    const ScaleCase cases[] = {
        {750, 1334, 0, 1},     {750, 1334, 1, 1},     {750, 1334, 0.5f, 1},
        {1080, 1920, 0, 1.44f}, {1080, 1920, 1, 1920.0f / 1334.0f}, {1080, 1920, 0.5f, blend1920},
        {1080, 2340, 0, 1.44f}, {1080, 2340, 1, 2340.0f / 1334.0f}, {1080, 2340, 0.5f, blend2340},
    };
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor({c.w, c.h}), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    // The 0.5 match left by the loop has no effect in this mode.
    EXPECT_FLOAT_EQ(s.ScaleFor({1080, 2340}), 2);
}
