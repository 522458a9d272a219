// ScreenRotateLock: holds the screen to the orientations of one rotate state (the game: portrait only).
// It applies the state when it starts and again whenever it is told of an orientation change, so a
// screen turned the wrong way is turned back (auto-rotation returns one frame later).
#pragma once
#include "device/ScreenRotateState.h"
#include "engine/core/Component.h"
#include "engine/render/Screen.h"

namespace MyLib {

class ScreenRotateLock : public Engine::Component {
public:
    // --- configured ---
    ScreenRotateState state = ScreenRotateState::PortraitOnly;

    void Start() override;
    // A listener of DeviceOrientationChecker's events.
    void OnChangeDeviceOrientation(Engine::DeviceOrientation orientation);
};

}  // namespace MyLib
