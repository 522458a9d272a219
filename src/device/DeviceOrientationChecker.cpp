/*
 * Turns the reported device orientation and the screen's shape into one portrait or landscape
 * value, and passes changes on to cameras, listeners and the log. Start sets up the canvas scalers
 * and stores a first result. Update classifies again each frame and stores a new result before
 * calling InvokeChangeEvent, which reads the stored fields. Frames without a change go on to
 * compare the activity's size with the screen's through the same classification.
 */
#include "device/DeviceOrientationChecker.h"

#include "device/NativeUtils.h"
#include "device/ScreenExtensions.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace MyLib {

using Engine::DeviceOrientation;
using Engine::Screen;

// The shape decides between portrait and landscape; the reported orientation only picks the
// variant. A device reporting Portrait with a 1920 × 1080 screen gives LandscapeLeft. A square
// screen counts as wide.
DeviceOrientation DeviceOrientationChecker::GetDeviceOrientation(int width, int height) const {
    const bool wide = width >= height;
    switch (Screen::deviceOrientation()) {
        case DeviceOrientation::Portrait:
        case DeviceOrientation::LandscapeLeft:
            return wide ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
        case DeviceOrientation::PortraitUpsideDown:
            return wide ? DeviceOrientation::LandscapeLeft : DeviceOrientation::PortraitUpsideDown;
        case DeviceOrientation::LandscapeRight:
            return wide ? DeviceOrientation::LandscapeRight : DeviceOrientation::Portrait;
        default:  // Unknown, FaceUp, FaceDown: the way it was, unless the screen changed under it
            // A phone laid flat keeps its stored orientation, so LandscapeRight survives FaceUp.
            // With a new size, or before the first classification, only the shape is left to go
            // by.
            if (deviceOrientation != DeviceOrientation::Unknown && width == screenWidth && height == screenHeight)
                return deviceOrientation;
            return wide ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
    }
}

void DeviceOrientationChecker::Start() {
    if (ScreenExtensions::IsNarrowScreen()) {
        for (size_t i = 0; i < canvasScalerArray.size(); ++i) {
            if (!canvasScalerArray[i]) continue;
            // A short autoMatchArray leaves the remaining scalers at the default match.
            const float match = i < autoMatchArray.size() ? autoMatchArray[i] : -1.0f;
            // Any negative entry selects the default, while 0 is a real match value and is used as
            // it stands.
            canvasScalerArray[i]->matchWidthOrHeight = match < 0 ? kDefaultMatch : match;
        }
    }
    screenWidth = Screen::width();
    screenHeight = Screen::height();
    // Must run before the event: InvokeChangeEvent picks the viewport from the stored orientation
    // and logs the stored size.
    deviceOrientation = GetDeviceOrientation(screenWidth, screenHeight);
    InvokeChangeEvent();
}

void DeviceOrientationChecker::Update() {
    const int w = Screen::width(), h = Screen::height();
    const Engine::DeviceOrientation o = GetDeviceOrientation(w, h);
    if (o != deviceOrientation || w != screenWidth || h != screenHeight) {
        deviceOrientation = o;
        screenWidth = w;
        screenHeight = h;
        InvokeChangeEvent();
        // A frame with a change leaves the activity timer as it was.
        return;
    }
    // The safe area alone changed (a browser page measured new insets): written to the log; the
    // layouts that keep clear of it follow it by themselves.
    if (!(Screen::safeArea() == loggedSafeArea)) LogScreen();
    // Keep the activity's requested orientation in step with the screen, as often as a phone can be
    // turned, not every frame (two bridge calls). A failing bridge costs this check, not the frame.
    sinceActivityCheck += Engine::Time::unscaledDeltaTime();
    if (sinceActivityCheck < kActivityCheckSeconds) return;
    // Reset before the bridge is called, so that a call that throws is tried again after the
    // interval and not on the next frame.
    sinceActivityCheck = 0;
    try {
        // Both results come from the same classifier and stored state, so they differ only when
        // the activity's size differs from the screen's.
        const Engine::DeviceOrientation physical = GetDeviceOrientation(NativeUtils::getWidth(), NativeUtils::getHeight());
        if (physical == o) return;
        if (Engine::IsPortrait(physical))
            NativeUtils::forceOrientationPortrait();
        else
            NativeUtils::forceOrientationLandscape();
    } catch (const NativeBridgeError& e) {
        Engine::Log::Warning(std::string("DeviceOrientationChecker: ") + e.what());
    }
}

void DeviceOrientationChecker::InvokeChangeEvent() {
    const bool narrow = ScreenExtensions::IsNarrowScreen();
    Engine::Vector4 viewport{0, 0, 1, 1};
    if (narrow && Engine::IsPortrait(deviceOrientation)) viewport = kPortraitViewport;
    if (narrow && Engine::IsLandscape(deviceOrientation)) viewport = kLandscapeViewport;
    // A full viewport is never written, so the cameras then keep the rect they have. On a screen
    // 812 high the portrait one starts at 34 and is 734 high, leaving 44 at the top.
    if (narrow && viewport != Engine::Vector4(0, 0, 1, 1))
        for (auto& camera : cameraArray)
            if (camera) camera->rect = viewport;

    // Kept because Update can call LogScreen later for a safe-area change, without working these
    // out again.
    loggedNarrow = narrow;
    loggedViewport = viewport;
    LogScreen();

    // Cameras and stored fields are already up to date here, and the general event precedes the
    // specific one.
    onChangeDeviceOrientation.Invoke(deviceOrientation);
    if (Engine::IsPortrait(deviceOrientation)) onChangeToDeviceOrientationPortrait.Invoke(deviceOrientation);
    if (Engine::IsLandscape(deviceOrientation)) onChangeToDeviceOrientationLandscape.Invoke(deviceOrientation);
}

void DeviceOrientationChecker::LogScreen() {
    // Storing the area as it is logged stops Update from writing the same event every frame.
    const Engine::Rect safe = loggedSafeArea = Screen::safeArea();
    const Engine::Vector4& viewport = loggedViewport;
    Engine::EventLog::Emit("screen", {{"width", screenWidth},
                                      {"height", screenHeight},
                                      {"narrow", loggedNarrow},
                                      {"safe_area", {safe.x, safe.y, safe.width, safe.height}},
                                      {"orientation", Engine::OrientationName(deviceOrientation)},
                                      {"viewport", {viewport.x, viewport.y, viewport.z, viewport.w}}});
}

}  // namespace MyLib

using MyLib::DeviceOrientationChecker;

REGISTER_COMPONENT(DeviceOrientationChecker, "DeviceOrientationChecker") {
    t.Field("canvasScalerArray", &DeviceOrientationChecker::canvasScalerArray);
    t.Field("autoMatchArray", &DeviceOrientationChecker::autoMatchArray);
    t.Field("cameraArray", &DeviceOrientationChecker::cameraArray);
    t.Field("onChangeDeviceOrientation", &DeviceOrientationChecker::onChangeDeviceOrientation);
    t.Field("onChangeToDeviceOrientationPortrait", &DeviceOrientationChecker::onChangeToDeviceOrientationPortrait);
    t.Field("onChangeToDeviceOrientationLandscape", &DeviceOrientationChecker::onChangeToDeviceOrientationLandscape);
}
