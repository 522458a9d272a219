// NativeUtils: the game's static doorway to the phone's operating system and to the maker's activity
// (TavikPlayerActivity): the six vibration patterns, the screen size in pixels and points, forcing the
// orientation, the OS API level and a monotonic clock. Each operation is a short synchronous series of
// bridge calls (class look-up, static field, method call) whose references are released afterwards,
// also when a call fails; a failure on the other side reaches the caller as a NativeBridgeError.
// Operations that only other platforms have are kept and do nothing. Main thread only.
#pragma once
#include "device/NativeBridge.h"
#include "device/VibrationType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MyLib {

class NativeUtils {
public:
    // Vibration effect names: static int fields of android.os.VibrationEffect, except vEffectOneShot,
    // which marks a plain one-shot of a given duration.
    static const std::string vEffectOneShot;
    static const std::string vEffectClick;
    static const std::string vEffectDClick;
    static const std::string vEffectHClick;
    static const std::string vEffectTick;
    // The engine's player class on the phone, whose static field "currentActivity" is the activity.
    static const std::string playerClassName;

    // The bridge every operation goes through; DesktopNativeBridge until another is set.
    static NativeBridge& Bridge();
    // Installs a bridge (tests: a FakeNativeBridge); returns the previous one. Null restores the default.
    static std::shared_ptr<NativeBridge> SetBridge(std::shared_ptr<NativeBridge> bridge);

    // --- vibration ---
    // The pattern of the type; None and values outside the enumeration do nothing.
    static void PlayVibration(VibrationType vibrationType);
    static void PlayVibrationOnce();          // click, 20 ms
    static void PlayVibrationOnceStrong();    // heavy click, 50 ms
    static void PlayVibrationOnceWeak();      // tick, 10 ms
    static void PlayVibrationDoubleStrong();  // double click, 80 ms
    static void PlayVibrationDoubleWeak();    // one-shot, 100 ms
    static void PlayVibrationTriple();        // one-shot, 200 ms
    // One vibration: a predefined effect from API 29 on (unless effectType is vEffectOneShot), a
    // one-shot of msec milliseconds at the default amplitude from API 26, the legacy call below.
    static void _VibrationAndroid(const std::string& effectType, int64_t msec);
    // The platform's default short vibration (not used by the game).
    static void _Vibration();
    static void PlayVibrationShortStrongOne() {}
    static void PlayVibrationShortStrongTwo() {}
    static void PlayVibrationShortWeakOne() {}
    static void PlayVibrationShortWeakTwo() {}
    static void PlayVibrationShortWeakThree() {}
    static void SetupHapticEngine() {}
    static void PlayHapticEngine(float /*intensity*/, float /*sharpness*/, float /*duration s*/, bool /*sustained*/) {}
    static void PlayHapticEngine(float /*intensity*/, float /*sharpness*/, float /*duration s*/, bool /*sustained*/,
                                 int /*eventCount*/, float /*interval s*/) {}

    // --- screen and device ---
    // Screen size in pixels (the activity reports floats; truncated toward zero).
    static int getWidth();
    static int getHeight();
    // Screen size in points.
    static int getPointWidth();
    static int getPointHeight();
    static void forceOrientationLandscape();
    static void forceOrientationPortrait();
    // Whole seconds since the device booted.
    static int64_t systemClockTime();
    static int androidOSVersion();
    // The same as androidOSVersion, also written to the debug log.
    static int getAndroidApiLevel();

    // --- kept for other platforms; nothing happens here ---
    static bool enableReviewWindow() { return false; }
    static void reviewWindow(const std::string& /*appid*/) {}
    static void InitNotification() {}
    static void RegisterNotification() {}
    static void ScheduleNotification(int /*triggerInSeconds*/, const std::string& /*title*/,
                                     const std::string& /*message*/, int /*id*/) {}
    static void CancelAllNotifications() {}
    static void ShowAlert(const std::string& /*title*/, const std::string& /*message*/) {}
};

}  // namespace MyLib
