// NativeBridge: the narrow path from the game to the phone's operating system, shaped like a bridge to
// Java classes: look up a class by name, read a static field, call a static or instance method with
// boxed arguments, and release the object references obtained. A failure on the other side arrives as
// a NativeBridgeError. NativeUtils is its only caller; implementations: FakeNativeBridge (tests, any OS
// level) and DesktopNativeBridge (this machine, acting as a current phone).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace MyLib {

// A reference to an object or class on the other side; id 0 is no object.
struct BridgeObject {
    int64_t id = 0;
    bool operator==(const BridgeObject&) const = default;
};

// A boxed value: nothing (void), boolean, int, long, float, string or object reference.
using BridgeValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, BridgeObject>;

class NativeBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    virtual BridgeObject FindClass(const std::string& className) = 0;
    virtual BridgeValue GetStatic(BridgeObject type, const std::string& field) = 0;
    virtual BridgeValue CallStatic(BridgeObject type, const std::string& method, const std::vector<BridgeValue>& args) = 0;
    virtual BridgeValue Call(BridgeObject object, const std::string& method, const std::vector<BridgeValue>& args) = 0;
    // Never fails; releasing an empty or unknown reference does nothing.
    virtual void Release(BridgeObject object) = 0;

    // Unboxing that fails like the other side would on a type mismatch.
    static int32_t AsInt(const BridgeValue& value);
    static int64_t AsLong(const BridgeValue& value);
    static float AsFloat(const BridgeValue& value);
    static BridgeObject AsObject(const BridgeValue& value);
    // "42", "42L", "1.5f", "\"text\"", "#3" (an object), "void", "true".
    static std::string Describe(const BridgeValue& value);
};

}  // namespace MyLib
