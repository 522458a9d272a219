// CameraFitting: how the game's cameras widen their view on screens taller than the 750 × 1334
// portrait layout they are set for, so that the same width of the scene stays visible. Which screens
// count as narrow is ScreenExtensions::IsNarrowScreen's call.
#pragma once

namespace Project::Game {

struct CameraFitting {
    // 1334 ÷ 750 as a 32-bit float: the height-to-width ratio the cameras are laid out for.
    static constexpr float kReferenceRatio = 1.7786666f;
    // (height ÷ width) ÷ the reference ratio on a narrow screen; 1 otherwise. Sizes in pixels.
    static float SizeMagnification(int width, int height);
};

}  // namespace Project::Game
