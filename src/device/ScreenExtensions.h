// ScreenExtensions: what the game asks about the screen's shape. Whether it is narrow (taller than
// 16:9, the cameras' and canvases' cue to adapt), where its safe area is and how tall the notch and
// home-indicator bands are on the 1136-high layout, whether the device is one of the notched phones,
// which orientations the screen may turn to, and a device orientation reduced to portrait/landscape.
#pragma once
#include "device/ScreenRotateState.h"
#include "device/SimpleDeviceOrientation.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"

namespace Engine {
class Component;
}

namespace MyLib {

class ScreenExtensions {
public:
    // Longer side ÷ shorter side above which a screen counts as narrow: the float nearest to 161/90.
    static constexpr float kNarrowRatio = 1.7888889f;
    // The height of the layout the safe-area bands are measured on.
    static constexpr float kLayoutHeight = 1136.0f;

    // The current screen; a screen with a zero side is not narrow.
    static bool IsNarrowScreen();
    // A screen of width × height pixels (the test itself: strict, so a ratio equal to the threshold
    // is not narrow).
    static bool IsNarrowScreen(int width, int height);
    static bool HasSafeArea();
    // The safe area in pixels, origin bottom-left.
    static Engine::Rect GetSafeArea();
    // The unsafe band above / below the safe area on the layout's 1136-high scale, truncated; 0 for a
    // safe area of no height.
    static int GetSafeAreaTop();
    static int GetSafeAreaBottom();
    // The activity's pixel size is one of the notched phones' (1125 × 2436, 828 × 1792, 1242 × 2688,
    // either way round). Bridge errors reach the caller.
    static bool IsiPhoneX();
    static bool IsiPhoneX(int width, int height);
    // Allows the orientations of `state`; a screen showing one that is no longer allowed is turned
    // now, and auto-rotation comes back one frame later (a timer on `owner`).
    static void ChangeScreenRotateState(Engine::Component* owner, ScreenRotateState state);
    static SimpleDeviceOrientation DeviceOrientationToSimpleDeviceOrientation(Engine::DeviceOrientation orientation);
};

}  // namespace MyLib
