/*
 * Answers questions about the screen's shape from Engine::Screen, or from the size NativeUtils
 * reports for the notched phones, and sets which orientations are allowed. Answers are worked out
 * afresh on each call, with no state kept here. The overloads that take a width and height hold
 * the actual tests and need no real screen.
 */
#include "device/ScreenExtensions.h"

#include "common/BehaviourTimers.h"
#include "device/NativeUtils.h"

#include <algorithm>
#include <cmath>

namespace MyLib {

using Engine::DeviceOrientation;
using Engine::Screen;
using Engine::ScreenOrientation;

bool ScreenExtensions::IsNarrowScreen() { return IsNarrowScreen(Screen::width(), Screen::height()); }

bool ScreenExtensions::IsNarrowScreen(int width, int height) {
    const int longer = std::max(width, height), shorter = std::min(width, height);
    if (shorter <= 0) return false;
    // 1920 x 1080 gives 1.778 and is not narrow; 2436 x 1125 gives 2.165 and is.
    return static_cast<float>(longer) / static_cast<float>(shorter) > kNarrowRatio;
}

bool ScreenExtensions::HasSafeArea() {
    const Engine::Rect safe = GetSafeArea();
    // Compares the longer side, cut to whole pixels: the height in portrait, the width in
    // landscape or on a square screen.
    if (Screen::height() > Screen::width()) return Screen::height() != static_cast<int>(safe.height);
    return Screen::width() != static_cast<int>(safe.width);
}

Engine::Rect ScreenExtensions::GetSafeArea() { return Screen::safeArea(); }

int ScreenExtensions::GetSafeAreaTop() {
    const Engine::Rect safe = GetSafeArea();
    if (safe.height <= 0) return 0;
    // As y counts from the bottom, this is what remains above the safe area, scaled so that the
    // safe height, not the screen's, stands for 1136. With a screen 2436 high, y 102 and a safe
    // height of 2202, it is 132 / 2202 * 1136 = 68.1, so 68.
    return static_cast<int>((static_cast<float>(Screen::height()) - safe.height - safe.y) / safe.height * kLayoutHeight);
}

int ScreenExtensions::GetSafeAreaBottom() {
    const Engine::Rect safe = GetSafeArea();
    if (safe.height <= 0) return 0;
    return static_cast<int>(safe.y / safe.height * kLayoutHeight);
}

bool ScreenExtensions::IsiPhoneX() { return IsiPhoneX(NativeUtils::getWidth(), NativeUtils::getHeight()); }

bool ScreenExtensions::IsiPhoneX(int width, int height) {
    static constexpr int kSizes[][2] = {{1125, 2436}, {828, 1792}, {1242, 2688}};
    for (const auto& s : kSizes)
        if ((width == s[0] && height == s[1]) || (width == s[1] && height == s[0])) return true;
    return false;
}

void ScreenExtensions::ChangeScreenRotateState(Engine::Component* owner, ScreenRotateState state) {
    const DeviceOrientation shown = Screen::currentOrientation();
    // The one-frame wait needs a component to run on; without an owner, auto-rotation returns in
    // the same call as the forced turn.
    auto autoRotateLater = [owner] {
        if (owner)
            BehaviourTimers::CallWaitForOneFrame(owner, [] { Screen::SetOrientation(ScreenOrientation::AutoRotation); });
        else
            Screen::SetOrientation(ScreenOrientation::AutoRotation);
    };
    switch (state) {
        case ScreenRotateState::Free: Screen::SetAutorotation(true, true, true, true); break;
        case ScreenRotateState::LandscapeOnly:
            // The allowed set is narrowed first, so that auto-rotation, once it returns, has only
            // landscape to choose from.
            Screen::SetAutorotation(false, false, true, true);
            if (Engine::IsPortrait(shown)) {
                Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
                autoRotateLater();
            }
            break;
        case ScreenRotateState::PortraitOnly:
            Screen::SetAutorotation(true, true, false, false);
            if (Engine::IsLandscape(shown)) {
                Screen::SetOrientation(ScreenOrientation::Portrait);
                autoRotateLater();
            }
            break;
        default: break;
    }
}

SimpleDeviceOrientation ScreenExtensions::DeviceOrientationToSimpleDeviceOrientation(DeviceOrientation orientation) {
    if (Engine::IsPortrait(orientation)) return SimpleDeviceOrientation::Portrait;
    if (Engine::IsLandscape(orientation)) return SimpleDeviceOrientation::Landscape;
    // For an orientation that is neither, the screen's own shape decides; a square one counts as
    // landscape.
    return Screen::width() < Screen::height() ? SimpleDeviceOrientation::Portrait : SimpleDeviceOrientation::Landscape;
}

}  // namespace MyLib
