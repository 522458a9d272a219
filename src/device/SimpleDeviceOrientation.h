// SimpleDeviceOrientation: a device orientation reduced to upright or sideways.
#pragma once
#include <cstdint>

namespace MyLib {

enum class SimpleDeviceOrientation : int32_t { Unkown = 0, Portrait = 1, Landscape = 2 };

}  // namespace MyLib
