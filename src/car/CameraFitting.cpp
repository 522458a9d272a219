/*
 * Measures narrow screens against the reference ratio: 750 by 1624 pixels, if counted as narrow,
 * gives about 1.217.
 */
#include "car/CameraFitting.h"

#include "device/ScreenExtensions.h"

namespace Project::Game {

float CameraFitting::SizeMagnification(int width, int height) {
    if (!MyLib::ScreenExtensions::IsNarrowScreen(width, height)) return 1.0f;
    return (static_cast<float>(height) / static_cast<float>(width)) / kReferenceRatio;
}

}  // namespace Project::Game
