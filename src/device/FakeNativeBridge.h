// FakeNativeBridge: a small stand-in for the phone's side of the bridge. It knows the classes, fields
// and methods NativeUtils uses (the engine's player class and its activity, the vibrator,
// android.os.Build$VERSION, android.os.VibrationEffect), behaves like the OS level it is set to (no
// VibrationEffect below 26, no predefined effects below 29), and records every call, every vibration
// and every reference still held. Tests use it to check the OS-level branches; DesktopNativeBridge
// builds on it to act as a current phone.
#pragma once
#include "device/NativeBridge.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace MyLib {

class FakeNativeBridge : public NativeBridge {
public:
    // Values of android.os.VibrationEffect's constants.
    static constexpr int32_t EFFECT_CLICK = 0;
    static constexpr int32_t EFFECT_DOUBLE_CLICK = 1;
    static constexpr int32_t EFFECT_TICK = 2;
    static constexpr int32_t EFFECT_HEAVY_CLICK = 5;
    static constexpr int32_t DEFAULT_AMPLITUDE = -1;

    struct Device {
        int32_t sdkInt = 34;
        float widthPixels = 1080.0f;
        float heightPixels = 1920.0f;
        float pointWidth = 411.0f;
        float pointHeight = 731.0f;
        int64_t elapsedRealtime = 0;  // milliseconds since boot
    };

    struct Vibration {
        enum class Kind { Predefined, OneShot, Legacy };
        Kind kind = Kind::Legacy;
        int32_t effect = -1;       // Predefined: the effect constant
        int64_t milliseconds = 0;  // OneShot and Legacy
        int32_t amplitude = 0;     // OneShot
        bool operator==(const Vibration&) const = default;
    };

    FakeNativeBridge();
    explicit FakeNativeBridge(Device device);

    Device device;
    // Called for every vibration the vibrator receives (DesktopNativeBridge turns them into rumble).
    std::function<void(const Vibration&)> onVibrate;
    // Called for the activity's orientation calls with the method name.
    std::function<void(const std::string&)> onActivityCall;
    // Asked for the activity's metrics instead of `device` when set: {width, height} in pixels.
    std::function<std::pair<float, float>()> screenPixels;

    // The next call of the named method or field throws NativeBridgeError, as a missing method or a
    // security error on the phone would.
    void FailOn(const std::string& member) { failing = member; }

    BridgeObject FindClass(const std::string& className) override;
    BridgeValue GetStatic(BridgeObject type, const std::string& field) override;
    BridgeValue CallStatic(BridgeObject type, const std::string& method, const std::vector<BridgeValue>& args) override;
    BridgeValue Call(BridgeObject object, const std::string& method, const std::vector<BridgeValue>& args) override;
    void Release(BridgeObject object) override;

    // Every call in order, as text: "FindClass android.os.VibrationEffect",
    // "GetStatic android.os.Build$VERSION.SDK_INT", "CallStatic android.os.VibrationEffect.createOneShot(20L, -1)",
    // "Call vibrator.vibrate(#7)", "Release #7".
    const std::vector<std::string>& calls() const { return callLog; }
    // Calls other than releases.
    int bridgeCalls() const;
    const std::vector<Vibration>& vibrations() const { return vibrationLog; }
    // References handed out and not yet released.
    size_t liveReferences() const { return objects.size(); }
    void ClearRecord();
    // Whether calls and vibrations are recorded (on by default; a long-running bridge turns it off).
    void KeepRecord(bool keep) { keepRecord = keep; }

private:
    struct Object {
        enum class Type { Class, Activity, Vibrator, Effect };
        Type type = Type::Class;
        std::string name;  // class name, or "activity" / "vibrator" / "effect"
        Vibration effect;
    };
    BridgeObject New(Object object);
    const Object& Find(BridgeObject object) const;
    void MaybeFail(const std::string& member);

    std::map<int64_t, Object> objects;
    int64_t nextId = 1;
    std::string failing;
    bool keepRecord = true;
    std::vector<std::string> callLog;
    std::vector<Vibration> vibrationLog;
};

}  // namespace MyLib
