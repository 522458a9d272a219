/*
 * Plays the Java side of a phone in memory, following the API level in device. Classes, the
 * activity, the vibrator and effects are entries in one table, and callers hold their ids:
 * FindClass leads to an activity or an effect, the activity to the vibrator, and vibrate to the
 * record and the onVibrate callback. Lookups go through Find, so a released id fails there. A call
 * on a live reference is recorded before it can fail, and failures come out as NativeBridgeError
 * with a Java exception's name in the text.
 */
#include "device/FakeNativeBridge.h"

#include "device/NativeUtils.h"

namespace MyLib {
namespace {
constexpr const char* kVersion = "android.os.Build$VERSION";
constexpr const char* kEffect = "android.os.VibrationEffect";

std::string Arguments(const std::vector<BridgeValue>& args) {
    std::string text = "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + NativeBridge::Describe(args[i]);
    return text + ")";
}

// Types must match exactly: an int where a long is expected fails, with no widening. The count is
// compared first, which keeps args[i] within range.
void ExpectArgs(const std::vector<BridgeValue>& args, std::initializer_list<size_t> types, const std::string& method) {
    bool ok = args.size() == types.size();
    size_t i = 0;
    for (size_t t : types) {
        if (!ok) break;
        ok = args[i++].index() == t;
    }
    if (!ok) throw NativeBridgeError("java.lang.NoSuchMethodError: " + method + Arguments(args));
}

// Indices of the BridgeValue alternatives.
constexpr size_t kInt = 2, kLong = 3, kString = 5, kObject = 6;
}  // namespace

FakeNativeBridge::FakeNativeBridge() = default;
FakeNativeBridge::FakeNativeBridge(Device d) : device(d) {}

// Ids count up and are not reused, so a released reference cannot come to mean a newer object.
BridgeObject FakeNativeBridge::New(Object object) {
    const int64_t id = nextId++;
    objects.emplace(id, std::move(object));
    return BridgeObject{id};
}

const FakeNativeBridge::Object& FakeNativeBridge::Find(BridgeObject object) const {
    auto it = objects.find(object.id);
    if (it == objects.end()) throw NativeBridgeError("java.lang.NullPointerException: stale reference #" + std::to_string(object.id));
    return it->second;
}

// The planned failure is cleared before the throw, so it happens once and a repeated call gets
// past this point.
void FakeNativeBridge::MaybeFail(const std::string& member) {
    if (failing.empty() || failing != member) return;
    failing.clear();
    throw NativeBridgeError("java.lang.SecurityException: " + member);
}

// Counts from the record, so calls made while recording is off are missing from it.
int FakeNativeBridge::bridgeCalls() const {
    int n = 0;
    for (const std::string& c : callLog)
        if (c.rfind("Release ", 0) != 0) ++n;
    return n;
}

void FakeNativeBridge::ClearRecord() {
    callLog.clear();
    vibrationLog.clear();
}

BridgeObject FakeNativeBridge::FindClass(const std::string& className) {
    if (keepRecord) callLog.push_back("FindClass " + className);
    MaybeFail(className);
    // The effect class exists from level 26; at 25 looking it up throws, while the other two are
    // found at any level.
    const bool known = className == NativeUtils::playerClassName || className == kVersion ||
                       (className == kEffect && device.sdkInt >= 26);
    if (!known) throw NativeBridgeError("java.lang.ClassNotFoundException: " + className);
    return New(Object{Object::Type::Class, className, {}});
}

BridgeValue FakeNativeBridge::GetStatic(BridgeObject type, const std::string& field) {
    const Object& cls = Find(type);
    if (keepRecord) callLog.push_back("GetStatic " + cls.name + "." + field);
    MaybeFail(field);
    if (cls.type == Object::Type::Class) {
        // Each read makes a new entry, which stays in the table until its id is released.
        if (cls.name == NativeUtils::playerClassName && field == "currentActivity")
            return New(Object{Object::Type::Activity, "activity", {}});
        if (cls.name == kVersion && field == "SDK_INT") return device.sdkInt;
        if (cls.name == kEffect) {
            if (field == "DEFAULT_AMPLITUDE") return DEFAULT_AMPLITUDE;
            // Levels 26 to 28 have the class without the predefined effects, so there these names
            // end in NoSuchFieldError.
            if (device.sdkInt >= 29) {
                if (field == "EFFECT_CLICK") return EFFECT_CLICK;
                if (field == "EFFECT_DOUBLE_CLICK") return EFFECT_DOUBLE_CLICK;
                if (field == "EFFECT_TICK") return EFFECT_TICK;
                if (field == "EFFECT_HEAVY_CLICK") return EFFECT_HEAVY_CLICK;
            }
        }
    }
    throw NativeBridgeError("java.lang.NoSuchFieldError: " + cls.name + "." + field);
}

BridgeValue FakeNativeBridge::CallStatic(BridgeObject type, const std::string& method,
                                         const std::vector<BridgeValue>& args) {
    const Object& cls = Find(type);
    if (keepRecord) callLog.push_back("CallStatic " + cls.name + "." + method + Arguments(args));
    MaybeFail(method);
    if (cls.type == Object::Type::Class && cls.name == kEffect) {
        // Below level 29 this falls through to NoSuchMethodError, in line with the missing
        // constants.
        if (method == "createPredefined" && device.sdkInt >= 29) {
            ExpectArgs(args, {kInt}, method);
            return New(Object{Object::Type::Effect, "effect",
                              Vibration{Vibration::Kind::Predefined, std::get<int32_t>(args[0]), 0, 0}});
        }
        if (method == "createOneShot") {
            // The length is a long and the amplitude an int; a length of 0 is refused.
            ExpectArgs(args, {kLong, kInt}, method);
            const int64_t ms = std::get<int64_t>(args[0]);
            if (ms <= 0) throw NativeBridgeError("java.lang.IllegalArgumentException: timing must be positive");
            return New(Object{Object::Type::Effect, "effect",
                              Vibration{Vibration::Kind::OneShot, -1, ms, std::get<int32_t>(args[1])}});
        }
    }
    throw NativeBridgeError("java.lang.NoSuchMethodError: " + cls.name + "." + method);
}

BridgeValue FakeNativeBridge::Call(BridgeObject object, const std::string& method,
                                   const std::vector<BridgeValue>& args) {
    const Object& target = Find(object);
    if (keepRecord) callLog.push_back("Call " + target.name + "." + method + Arguments(args));
    MaybeFail(method);
    if (target.type == Object::Type::Activity) {
        if (method == "getSystemService") {
            ExpectArgs(args, {kString}, method);
            if (std::get<std::string>(args[0]) == "vibrator") return New(Object{Object::Type::Vibrator, "vibrator", {}});
            // An unknown service gives an empty reference and no exception.
            return BridgeObject{};
        }
        ExpectArgs(args, {}, method);
        // The source, when set, replaces the pixel size alone; the point sizes still come from
        // device, so its owner has to keep the two in step.
        const std::pair<float, float> pixels =
            screenPixels ? screenPixels() : std::pair{device.widthPixels, device.heightPixels};
        if (method == "getWidthPixels") return pixels.first;
        if (method == "getHeightPixels") return pixels.second;
        if (method == "getPointWidth") return device.pointWidth;
        if (method == "getPointHeight") return device.pointHeight;
        if (method == "elapsedRealtime") return device.elapsedRealtime;
        if (method == "forceOrientationLandscape" || method == "forceOrientationPortrait") {
            if (onActivityCall) onActivityCall(method);
            return std::monostate{};
        }
    }
    // From level 26 a single object argument selects the effect form; all else must be one long,
    // the plain length in milliseconds. At level 25 an effect object therefore ends in
    // NoSuchMethodError.
    if (target.type == Object::Type::Vibrator && method == "vibrate") {
        Vibration v;
        if (device.sdkInt >= 26 && args.size() == 1 && args[0].index() == kObject) {
            const Object& effect = Find(std::get<BridgeObject>(args[0]));
            if (effect.type != Object::Type::Effect) throw NativeBridgeError("java.lang.ClassCastException: not an effect");
            // Copied, so the effect's reference may be released afterwards.
            v = effect.effect;
        } else {
            ExpectArgs(args, {kLong}, method);
            v = Vibration{Vibration::Kind::Legacy, -1, std::get<int64_t>(args[0]), 0};
        }
        if (keepRecord) vibrationLog.push_back(v);
        if (onVibrate) onVibrate(v);
        return std::monostate{};
    }
    throw NativeBridgeError("java.lang.NoSuchMethodError: " + target.name + "." + method + Arguments(args));
}

void FakeNativeBridge::Release(BridgeObject object) {
    if (keepRecord) callLog.push_back("Release #" + std::to_string(object.id));
    // Erasing an id that is not in the table does nothing, so a second release has no effect.
    objects.erase(object.id);
}

}  // namespace MyLib
