/*
 * Turns each device operation into a few calls on one process-wide bridge, which is created on
 * first use. Most operations fetch the player's current activity and call a method on it;
 * vibration goes on from there to the vibrator service and picks its call by API level. Every
 * operation collects its references in a local References object, so they are released on return
 * and also when a NativeBridgeError passes through.
 */
#include "device/NativeUtils.h"

#include "device/DesktopNativeBridge.h"
#include "engine/app/Log.h"

#include <cmath>
#include <limits>
#include <vector>

namespace MyLib {

const std::string NativeUtils::vEffectOneShot = "EFFECT_DEFAULT_AMPLITUDE";
const std::string NativeUtils::vEffectClick = "EFFECT_CLICK";
const std::string NativeUtils::vEffectDClick = "EFFECT_DOUBLE_CLICK";
const std::string NativeUtils::vEffectHClick = "EFFECT_HEAVY_CLICK";
const std::string NativeUtils::vEffectTick = "EFFECT_TICK";
const std::string NativeUtils::playerClassName = "com.stretchcar.engine.Player";

namespace {

// Holds the bridge as a function-local static, so it exists before its first use whatever the
// initialisation order. It starts out null, and Bridge() fills it.
std::shared_ptr<NativeBridge>& Installed() {
    static std::shared_ptr<NativeBridge> bridge;
    return bridge;
}

// The references taken during one operation, released newest first when it ends, however it ends.
class References {
public:
    explicit References(NativeBridge& b) : bridge(b) {}
    References(const References&) = delete;
    References& operator=(const References&) = delete;
    // Runs during stack unwinding too, which is why Release must not throw. The NativeBridge
    // itself has to outlive this object.
    ~References() {
        for (auto it = held.rbegin(); it != held.rend(); ++it) bridge.Release(*it);
    }
    BridgeObject Keep(BridgeObject object) {
        held.push_back(object);
        return object;
    }

private:
    NativeBridge& bridge;
    std::vector<BridgeObject> held;
};

// Both the class and the activity are kept in refs, so the result is valid only as long as the
// caller's refs. If the static field holds no object, AsObject throws before any activity call is
// made.
BridgeObject CurrentActivity(NativeBridge& bridge, References& refs) {
    BridgeObject player = refs.Keep(bridge.FindClass(NativeUtils::playerClassName));
    return refs.Keep(NativeBridge::AsObject(bridge.GetStatic(player, "currentActivity")));
}

BridgeValue CallActivity(const std::string& method) {
    NativeBridge& bridge = NativeUtils::Bridge();
    References refs(bridge);
    BridgeObject activity = CurrentActivity(bridge, refs);
    // The result is built before refs releases the activity. It is not itself put into refs, which
    // suits the numbers and empty results the callers here expect.
    return bridge.Call(activity, method, {});
}

// A float from the other side as an int, truncated toward zero; what no int can hold gives 0 or the
// nearest limit rather than undefined behaviour.
int Truncate(float value) {
    // Catches NaN and both infinities, which would slip past or distort the range checks below.
    if (!std::isfinite(value)) return 0;
    // INT_MAX has no exact float and rounds up to 2147483648, one more than an int holds, so the
    // test must be >= and not >. A value such as 1080.9 passes both checks and becomes 1080.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

NativeBridge& NativeUtils::Bridge() {
    std::shared_ptr<NativeBridge>& bridge = Installed();
    // Also runs after SetBridge(nullptr), which is how null brings the default back.
    if (!bridge) bridge = std::make_shared<DesktopNativeBridge>();
    return *bridge;
}

std::shared_ptr<NativeBridge> NativeUtils::SetBridge(std::shared_ptr<NativeBridge> bridge) {
    // The old bridge is moved out, not destroyed: it lives on in the returned pointer, and
    // references from an earlier Bridge() call depend on the caller keeping it.
    std::shared_ptr<NativeBridge> previous = std::move(Installed());
    Installed() = std::move(bridge);
    return previous;
}

void NativeUtils::PlayVibration(VibrationType vibrationType) {
    switch (vibrationType) {
        case VibrationType::Once: PlayVibrationOnce(); break;
        case VibrationType::OnceStrong: PlayVibrationOnceStrong(); break;
        case VibrationType::OnceWeak: PlayVibrationOnceWeak(); break;
        case VibrationType::DoubleStrong: PlayVibrationDoubleStrong(); break;
        case VibrationType::DoubleWeak: PlayVibrationDoubleWeak(); break;
        case VibrationType::Triple: PlayVibrationTriple(); break;
        case VibrationType::None: break;
    }
}

// The duration counts only where the named effect cannot be used, that is below API 29.
void NativeUtils::PlayVibrationOnce() { _VibrationAndroid(vEffectClick, 20); }
void NativeUtils::PlayVibrationOnceStrong() { _VibrationAndroid(vEffectHClick, 50); }
void NativeUtils::PlayVibrationOnceWeak() { _VibrationAndroid(vEffectTick, 10); }
void NativeUtils::PlayVibrationDoubleStrong() { _VibrationAndroid(vEffectDClick, 80); }
// With vEffectOneShot the duration applies at every API level.
void NativeUtils::PlayVibrationDoubleWeak() { _VibrationAndroid(vEffectOneShot, 100); }
void NativeUtils::PlayVibrationTriple() { _VibrationAndroid(vEffectOneShot, 200); }

// Traced for the click of 20 ms: API 34 reads EFFECT_CLICK and calls createPredefined, API 28
// calls createOneShot(20L, default amplitude), and API 25 passes 20L straight to vibrate.
void NativeUtils::_VibrationAndroid(const std::string& effectType, int64_t msec) {
    NativeBridge& bridge = Bridge();
    References refs(bridge);
    BridgeObject activity = CurrentActivity(bridge, refs);
    BridgeObject vibrator =
        refs.Keep(NativeBridge::AsObject(bridge.Call(activity, "getSystemService", {std::string("vibrator")})));
    // android.os.VibrationEffect does not exist below 26, so even looking the class up has to wait
    // for this check.
    if (androidOSVersion() >= 26) {
        BridgeObject effectClass = refs.Keep(bridge.FindClass("android.os.VibrationEffect"));
        BridgeObject effect;
        // The one-shot marker is tested first because it is not a field of VibrationEffect;
        // reading it with GetStatic would fail. It also saves the second version query.
        if (effectType != vEffectOneShot && androidOSVersion() >= 29) {
            const int32_t id = NativeBridge::AsInt(bridge.GetStatic(effectClass, effectType));
            effect = refs.Keep(NativeBridge::AsObject(bridge.CallStatic(effectClass, "createPredefined", {id})));
        } else {
            const int32_t amplitude = NativeBridge::AsInt(bridge.GetStatic(effectClass, "DEFAULT_AMPLITUDE"));
            effect = refs.Keep(
                NativeBridge::AsObject(bridge.CallStatic(effectClass, "createOneShot", {msec, amplitude})));
        }
        bridge.Call(vibrator, "vibrate", {effect});
    } else {
        // The same method name takes either an effect object or a long. msec is an int64_t so that
        // it is boxed as a long and not as an int.
        bridge.Call(vibrator, "vibrate", {msec});
    }
}

void NativeUtils::_Vibration() { _VibrationAndroid(vEffectOneShot, 400); }

// AsFloat insists on a float, so an activity that answered with an int would cause a
// NativeBridgeError, not a converted size.
int NativeUtils::getWidth() { return Truncate(NativeBridge::AsFloat(CallActivity("getWidthPixels"))); }
int NativeUtils::getHeight() { return Truncate(NativeBridge::AsFloat(CallActivity("getHeightPixels"))); }
int NativeUtils::getPointWidth() { return Truncate(NativeBridge::AsFloat(CallActivity("getPointWidth"))); }
int NativeUtils::getPointHeight() { return Truncate(NativeBridge::AsFloat(CallActivity("getPointHeight"))); }
void NativeUtils::forceOrientationLandscape() { CallActivity("forceOrientationLandscape"); }
void NativeUtils::forceOrientationPortrait() { CallActivity("forceOrientationPortrait"); }

// Milliseconds are cut to whole seconds by integer division: 5999 gives 5.
int64_t NativeUtils::systemClockTime() { return NativeBridge::AsLong(CallActivity("elapsedRealtime")) / 1000; }

// Asks the bridge on each call and caches nothing, so a newly installed bridge takes effect at
// once.
int NativeUtils::androidOSVersion() {
    NativeBridge& bridge = Bridge();
    References refs(bridge);
    BridgeObject version = refs.Keep(bridge.FindClass("android.os.Build$VERSION"));
    return NativeBridge::AsInt(bridge.GetStatic(version, "SDK_INT"));
}

int NativeUtils::getAndroidApiLevel() {
    const int level = androidOSVersion();
    Engine::Log::Info("Android API level " + std::to_string(level));
    return level;
}

}  // namespace MyLib
