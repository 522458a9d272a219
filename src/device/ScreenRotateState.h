// ScreenRotateState: which orientations the screen may turn to (ScreenExtensions::ChangeScreenRotateState).
#pragma once
#include <cstdint>

namespace MyLib {

enum class ScreenRotateState : int32_t { Free = 0, LandscapeOnly = 1, PortraitOnly = 2 };

}  // namespace MyLib
