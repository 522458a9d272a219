/*
 * Reads the installed clock if there is one and the system's otherwise.
 */
#include "device/DeviceClock.h"

namespace MyLib {
namespace {
// A function-local static is built on first use, so the clock works even during the start-up of
// other static objects.
std::function<NtpDateTime()>& UtcSource() {
    static std::function<NtpDateTime()> source;
    return source;
}
std::function<int64_t()>& TickSource() {
    static std::function<int64_t()> source;
    return source;
}
}  // namespace

NtpDateTime DeviceClock::UtcNow() {
    if (UtcSource()) return UtcSource()();
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

int64_t DeviceClock::TickCount() {
    if (TickSource()) return TickSource()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Both sources are replaced together, so leaving one empty also drops an earlier replacement of
// it.
void DeviceClock::Set(std::function<NtpDateTime()> utcNow, std::function<int64_t()> tickCount) {
    UtcSource() = std::move(utcNow);
    TickSource() = std::move(tickCount);
}

}  // namespace MyLib
