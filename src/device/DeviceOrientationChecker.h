// DeviceOrientationChecker: follows how the device is held and the screen's size. On a narrow screen it
// sets the listed canvas scalers' width/height match once at start, and gives the listed cameras the
// narrow-screen viewport of the orientation (clear of the notch and home-indicator bands) before it
// raises its events: once when it first runs, then on every change of orientation or size. In frames
// without a change it keeps the activity's orientation in step with the screen's (two bridge calls),
// four times a second of real time.
// Every change is also written to the event log ("screen"), and so is a change of the safe area alone.
#pragma once
#include "device/ChangeDeviceOrientationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/render/Camera.h"

#include <vector>

namespace MyLib {

class DeviceOrientationChecker : public Engine::Component {
public:
    // The match factor a negative autoMatchArray entry stands for: 23/28.
    static constexpr float kDefaultMatch = 0.8214286f;
    // Narrow-screen viewports (fractions of the screen): portrait keeps clear of a 34/812 band at the
    // bottom and a 44/812 band at the top; landscape of 64/812 at each side.
    static constexpr Engine::Vector4 kPortraitViewport{0.0f, 0.041871905f, 1.0f, 0.9039409f};
    static constexpr Engine::Vector4 kLandscapeViewport{0.078817725f, 0.0f, 0.84236455f, 1.0f};

    // --- configured ---
    std::vector<Engine::Ref<Engine::CanvasScaler>> canvasScalerArray;
    // Match factor per scaler, same order; negative: 23/28. A scaler without an entry gets 23/28.
    std::vector<float> autoMatchArray{-1.0f, -1.0f};
    std::vector<Engine::Ref<Engine::Camera>> cameraArray;
    ChangeDeviceOrientationEvent onChangeDeviceOrientation;
    ChangeDeviceOrientationEvent onChangeToDeviceOrientationPortrait;
    ChangeDeviceOrientationEvent onChangeToDeviceOrientationLandscape;

    Engine::DeviceOrientation deviceOrientation = Engine::DeviceOrientation::Unknown;
    int screenWidth = 0;   // pixels, at the last classification
    int screenHeight = 0;  // pixels

    Engine::DeviceOrientation DeviceOrientation() const { return deviceOrientation; }
    ChangeDeviceOrientationEvent& OnChangeDeviceOrientation() { return onChangeDeviceOrientation; }
    ChangeDeviceOrientationEvent& OnChangeToDeviceOrientationPortrait() { return onChangeToDeviceOrientationPortrait; }
    ChangeDeviceOrientationEvent& OnChangeToDeviceOrientationLandscape() { return onChangeToDeviceOrientationLandscape; }

    // Classifies a screen of width × height pixels from the orientation the device reports.
    Engine::DeviceOrientation GetDeviceOrientation(int width, int height) const;
    // Sets the narrow-screen viewports, raises the events and logs "screen".
    void InvokeChangeEvent();

    void Start() override;
    void Update() override;

private:
    // Writes the "screen" event with what the last change set.
    void LogScreen();
    // Real seconds between two checks of the activity's orientation against the screen's.
    static constexpr float kActivityCheckSeconds = 0.25f;
    float sinceActivityCheck = kActivityCheckSeconds;  // the first frame checks
    bool loggedNarrow = false;
    Engine::Vector4 loggedViewport{0, 0, 1, 1};
    Engine::Rect loggedSafeArea;
};

}  // namespace MyLib
