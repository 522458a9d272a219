#include "car/CameraFitting.h"

#include <algorithm>

namespace Project::Game {

bool CameraFitting::IsNarrowScreen(int width, int height) {
    const int longer = std::max(width, height), shorter = std::min(width, height);
    if (shorter <= 0) return false;
    return static_cast<float>(longer) / static_cast<float>(shorter) > kNarrowRatio;
}

float CameraFitting::SizeMagnification(int width, int height) {
    if (!IsNarrowScreen(width, height)) return 1.0f;
    return (static_cast<float>(height) / static_cast<float>(width)) / kReferenceRatio;
}

}  // namespace Project::Game
