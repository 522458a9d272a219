/*
 * Unboxes the bridge's variant values and prints them as text. The As functions share one helper
 * that demands the exact type and otherwise throws a NativeBridgeError whose message uses
 * Describe, so a mismatch shows what really arrived.
 */
#include "device/NativeBridge.h"

#include <sstream>

namespace MyLib {
namespace {
// Nothing is converted: an int 42 read as a long throws with "expected long, got 42". The returned
// reference points into value and must not outlive it.
template <typename T>
const T& Expect(const BridgeValue& value, const char* what) {
    if (const T* v = std::get_if<T>(&value)) return *v;
    throw NativeBridgeError(std::string("java.lang.ClassCastException: expected ") + what + ", got " +
                            NativeBridge::Describe(value));
}
}  // namespace

int32_t NativeBridge::AsInt(const BridgeValue& value) { return Expect<int32_t>(value, "int"); }
int64_t NativeBridge::AsLong(const BridgeValue& value) { return Expect<int64_t>(value, "long"); }
float NativeBridge::AsFloat(const BridgeValue& value) { return Expect<float>(value, "float"); }

BridgeObject NativeBridge::AsObject(const BridgeValue& value) {
    const BridgeObject& object = Expect<BridgeObject>(value, "object");
    // Id 0 passes the type check but names no object, so it gets an error of its own.
    if (object.id == 0) throw NativeBridgeError("java.lang.NullPointerException");
    return object;
}

std::string NativeBridge::Describe(const BridgeValue& value) {
    std::ostringstream out;
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The suffixes keep the number types apart: 20 is an int, 20L a long.
            if constexpr (std::is_same_v<T, std::monostate>) out << "void";
            else if constexpr (std::is_same_v<T, bool>) out << (v ? "true" : "false");
            else if constexpr (std::is_same_v<T, int32_t>) out << v;
            else if constexpr (std::is_same_v<T, int64_t>) out << v << 'L';
            else if constexpr (std::is_same_v<T, float>) out << v << 'f';
            else if constexpr (std::is_same_v<T, std::string>) out << '"' << v << '"';
            else out << '#' << v.id;
        },
        value);
    return out.str();
}

}  // namespace MyLib
