// DeviceClock: the two clocks the time check reads: the device's UTC clock (what is being checked) and
// a monotonic millisecond tick count (what the time-outs run on). Both are the real clocks unless a
// test installs its own, so a check of several minutes runs in milliseconds. Main thread only.
#pragma once
#include "device/NtpPacket.h"

#include <cstdint>
#include <functional>

namespace MyLib {

class DeviceClock {
public:
    static NtpDateTime UtcNow();
    // Milliseconds on a monotonic clock (only differences mean anything).
    static int64_t TickCount();
    // Replaces the clocks; an empty function puts the real one back.
    static void Set(std::function<NtpDateTime()> utcNow, std::function<int64_t()> tickCount);
};

}  // namespace MyLib
