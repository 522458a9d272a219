// TimeValidationResult: the outcome of a device-clock check.
#pragma once
#include <cstdint>
#include <string_view>

namespace MyLib {

enum class TimeValidationResult : int32_t {
    Success = 0,                  // network time received; the device clock is within the boundary
    OffLine = 1,                  // the device reported no network when the check was to start
    TimeOut = 2,                  // no server answered in any attempt
    HardwareTimeShiftFaster = 3,  // the device clock is behind network time by more than the boundary
    HardwareTimeShiftLater = 4,   // the device clock is ahead of network time by more than the boundary
};

std::string_view TimeValidationResultName(TimeValidationResult result);

}  // namespace MyLib
