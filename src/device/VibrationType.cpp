/*
 * Maps each vibration pattern to its enumerator's spelling through a switch; the return after it
 * catches a number cast to the type that matches no case, such as 7.
 */
#include "device/VibrationType.h"

namespace MyLib {

std::string_view VibrationTypeName(VibrationType type) {
    switch (type) {
        case VibrationType::None: return "None";
        case VibrationType::Once: return "Once";
        case VibrationType::OnceStrong: return "OnceStrong";
        case VibrationType::OnceWeak: return "OnceWeak";
        case VibrationType::DoubleStrong: return "DoubleStrong";
        case VibrationType::DoubleWeak: return "DoubleWeak";
        case VibrationType::Triple: return "Triple";
    }
    return "";
}

}  // namespace MyLib
