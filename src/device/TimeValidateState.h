// TimeValidateState: where the device-clock check stands.
#pragma once
#include <cstdint>
#include <string_view>

namespace MyLib {

enum class TimeValidateState : int32_t {
    Requesting = 0,  // a check is running, or none has finished since the last pause
    Succeeded = 1,
    Failed = 2,
};

std::string_view TimeValidateStateName(TimeValidateState state);

}  // namespace MyLib
