/*
 * Answers the game's bridge calls from a simulated phone whose readings are renewed from this
 * machine before instance calls and static field reads. Effects travel the other way: the phone's
 * callbacks, installed in the constructor, lead a vibration to Vibrate and an orientation request
 * to the engine's Screen. Vibrate tries the device's vibrator, then a controller, then the log,
 * using PatternFor and RumbleFor to turn one vibration into either form. The controller handle is
 * opened at the first vibration that needs it and kept for later ones.
 */
#include "device/DesktopNativeBridge.h"

#include "engine/app/DeviceProfile.h"
#include "engine/app/Haptics.h"
#include "engine/app/Log.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace MyLib {
namespace {

std::string VibrationText(const FakeNativeBridge::Vibration& v) {
    using Kind = FakeNativeBridge::Vibration::Kind;
    if (v.kind == Kind::Predefined) {
        switch (v.effect) {
            case FakeNativeBridge::EFFECT_CLICK: return "click";
            case FakeNativeBridge::EFFECT_DOUBLE_CLICK: return "double click";
            case FakeNativeBridge::EFFECT_TICK: return "tick";
            case FakeNativeBridge::EFFECT_HEAVY_CLICK: return "heavy click";
            default: return "effect " + std::to_string(v.effect);
        }
    }
    return std::to_string(v.milliseconds) + " ms";
}

}  // namespace

DesktopNativeBridge::DesktopNativeBridge() {
    // The game calls the bridge every frame for hours: nothing of it is kept.
    phone.KeepRecord(false);
    // The callbacks hold this object's address, so it must stay where it was built; copying is
    // deleted for the class.
    phone.onVibrate = [this](const FakeNativeBridge::Vibration& v) { Vibrate(v); };
    phone.screenPixels = [this] { return ScreenPixels(); };
    // The phone passes two method names here, so whatever is not portrait means landscape.
    phone.onActivityCall = [](const std::string& method) {
        Engine::Log::Info("screen orientation: " + method);
        Engine::Screen::SetOrientation(method == "forceOrientationPortrait" ? Engine::ScreenOrientation::Portrait
                                                                          : Engine::ScreenOrientation::LandscapeLeft);
    };
}

// Shutting SDL's controller subsystem down closes its open controllers, so the handle is closed
// here only while that subsystem still runs.
DesktopNativeBridge::~DesktopNativeBridge() {
    if (controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller);
}

void DesktopNativeBridge::Refresh() {
    // The phone's clock is this machine's monotonic clock.
    using namespace std::chrono;
    phone.device.elapsedRealtime = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The simulated phone (or the window) answers for the OS level and the physical size.
    const Engine::DeviceProfile* simulated = Engine::Screen::simulatedDevice();
    phone.device.sdkInt = simulated ? simulated->apiLevel : 34;
    const auto [w, h] = ScreenPixels();
    // Pixels to points: 1080 pixels at 3 pixels per point are 360 points.
    phone.device.pointWidth = w / Engine::Screen::pixelsPerPoint();
    phone.device.pointHeight = h / Engine::Screen::pixelsPerPoint();
}

BridgeValue DesktopNativeBridge::Call(BridgeObject object, const std::string& method,
                                      const std::vector<BridgeValue>& args) {
    Refresh();
    return phone.Call(object, method, args);
}

std::pair<float, float> DesktopNativeBridge::ScreenPixels() const {
    if (screenSource) return screenSource();
    // The activity reports the full native size in the screen's current orientation, whatever the
    // rendering resolution.
    return {static_cast<float>(Engine::Screen::nativeWidth()), static_cast<float>(Engine::Screen::nativeHeight())};
}

DesktopNativeBridge::Rumble DesktopNativeBridge::RumbleFor(const FakeNativeBridge::Vibration& v) {
    using Kind = FakeNativeBridge::Vibration::Kind;
    if (v.kind == Kind::Predefined) {
        switch (v.effect) {
            case FakeNativeBridge::EFFECT_TICK: return {0.1f, 0.35f, 25};
            case FakeNativeBridge::EFFECT_CLICK: return {0.3f, 0.6f, 35};
            case FakeNativeBridge::EFFECT_HEAVY_CLICK: return {0.8f, 1.0f, 60};
            case FakeNativeBridge::EFFECT_DOUBLE_CLICK: return {0.6f, 0.8f, 90};
            default: return {0.3f, 0.5f, 35};
        }
    }
    // A plain one-shot: medium strength for its whole length (pads barely feel under 25 ms).
    const auto ms = static_cast<uint32_t>(std::clamp<int64_t>(v.milliseconds, 25, 2000));
    // A 5 ms request runs for 25 ms, and one of 5000 ms for 2000 ms.
    return {0.5f, 0.5f, ms};
}

std::vector<uint32_t> DesktopNativeBridge::PatternFor(const FakeNativeBridge::Vibration& v) {
    const Rumble rumble = RumbleFor(v);
    // The 90 ms of a double click split into 30 on, 30 off and 30 on; other vibrations are one
    // pulse.
    if (v.kind == FakeNativeBridge::Vibration::Kind::Predefined && v.effect == FakeNativeBridge::EFFECT_DOUBLE_CLICK)
        return {rumble.milliseconds / 3, rumble.milliseconds / 3, rumble.milliseconds / 3};
    return {rumble.milliseconds};
}

void DesktopNativeBridge::Vibrate(const FakeNativeBridge::Vibration& v) {
    // The device's own vibrator first (a phone's browser), then a game controller.
    if (Engine::Haptics::Vibrate(PatternFor(v))) {
        Engine::Log::Info("vibration: " + VibrationText(v) + " (the device's vibrator)");
        return;
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // An unplugged controller is closed first, which lets the loop below look for a
        // replacement in this same call.
        if (controller && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        for (int i = 0; !controller && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        if (controller) {
            const Rumble r = RumbleFor(v);
            // Strengths scale to SDL's 16-bit range, 0.5 becoming 32767. A result of 0 means the
            // rumble started; on failure the vibration goes to the log below.
            if (SDL_GameControllerRumble(controller, static_cast<Uint16>(r.low * 0xFFFF),
                                         static_cast<Uint16>(r.high * 0xFFFF), r.milliseconds) == 0)
                return;
        }
    }
    Engine::Log::Info("vibration: " + VibrationText(v));
}

}  // namespace MyLib
