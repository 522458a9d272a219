// VibrationType: the device vibration patterns the game asks for. What each does on a phone is
// NativeUtils' table; None does nothing.
#pragma once
#include <cstdint>
#include <string_view>

namespace MyLib {

enum class VibrationType : int32_t {
    None = 0,
    Once = 1,
    OnceStrong = 2,
    OnceWeak = 3,
    DoubleStrong = 4,
    DoubleWeak = 5,
    Triple = 6,
};

// The member's name ("Once"), or "" for a value outside the enumeration.
std::string_view VibrationTypeName(VibrationType type);

}  // namespace MyLib
